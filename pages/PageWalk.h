#pragma once
// The descent of the engine's walks over a page: which children of a
// control a walk looks at, which tabs it enters, and what each control it
// meets is by its name and kind. The engine's query, set, display, clearing
// and flashing walks, its code index, the page layout and the settings
// commands all see a page through this.
#include "pages/ControlName.h"
#include <QFlags>
#include <QList>
#include <functional>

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

// Which controls ForEachControl visits. A control left out is not walked
// into either. Tag 0 is always left out unless Tagless.
enum class TFilter : unsigned {
    Shown = 1u << 0,         // only controls whose own visible flag is set...
    HiddenShapes = 1u << 1,  // ...hidden shapes too (a display shows them)
    AllTabs = 1u << 2,       // every tab of a TPageControl, not only the active one
    NoKept = 1u << 3,        // tag 11 left out (the usual clearing keeps them)
    Tagless = 1u << 4,       // tag 0 too (what a display could reach later)
    Containers = 1u << 5,    // the visitor sees the containers too, before their insides
    Queried = 1u << 6,       // of the other controls only those a query asks for
    SettableOnly = 1u << 7,  // of the other controls only those a user sets
};
Q_DECLARE_FLAGS(TFilters, TFilter)

// One control a walk meets.
struct TControl {
    QWidget* Widget = nullptr;
    TNode Node = TNode::Leaf;
    // What its name says (a panel only for a container).
    TNamePrefix Kind = TNamePrefix::Other;
    QString Code;
    bool DisplayCopy = false;
    // An edit that is not read-only, a combo box a user picks from, a check box.
    bool Settable = false;
    int Tag = 0;
    // The container the walk came through (nullptr for a child of the page),
    // and for a tab container the tab it is walking.
    const TControl* Outer = nullptr;
    QWidget* Tab = nullptr;

    bool IsContainer() const { return Node != TNode::Leaf && Node != TNode::Shape; }
};

enum class TVisit { Continue, SkipInside, Stop };

// Visits the controls below page in walk order: children in order, the
// tabs of a TcxPageControl all (hidden ones too), those of a TPageControl
// the active one unless AllTabs, a scroll box's panels as its own children.
// False when the visitor stopped the walk.
bool ForEachControl(QWidget* page, TFilters filter, const std::function<TVisit(const TControl&)>& visitor);

}  // namespace PageWalk

Q_DECLARE_OPERATORS_FOR_FLAGS(PageWalk::TFilters)
