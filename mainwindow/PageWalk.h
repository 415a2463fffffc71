#pragma once
// What the engine's walks (PageEngine.cpp) and the page layout
// (PageLayout.cpp) both need to know of a page's controls. Private to
// mainwindow/.
#include <QList>

class QWidget;

namespace PageWalk {

// How a walk treats a control.
enum class TNode { Leaf, Shape, CxPages, Pages, Scroll, Container };

TNode NodeOf(QWidget* w);

// The panel-like children of a scroll box's content (or of any container).
QList<QWidget*> ContentOf(QWidget* w);

// The controls a walk looks at inside w. A scroll box's content widget is
// only Qt's carrier for the scroll box's children, so its children count as
// the scroll box's own.
QList<QWidget*> ChildrenOf(QWidget* w);

}  // namespace PageWalk
