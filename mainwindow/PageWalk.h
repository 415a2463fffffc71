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

}  // namespace PageWalk
