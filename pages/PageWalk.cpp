/*
 * Walks a widget tree depth first and hands each control that passes the filter to a visitor, with
 * its kind, code and tag worked out on the way. NodeOf sorts a widget by class, ChildrenOf picks
 * what lies inside it, and Passes decides before the visitor is called. A Stop from the visitor
 * travels up through the recursion as false.
 */
#include "pages/PageWalk.h"
#include "pages/PageControls.h"
#include "protocol/PublicU.h"
#include "widgets/Widgets.h"
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>

namespace PageWalk {

// The order matters: a QScrollArea is also a QAbstractScrollArea, so it must be tested before the
// leaf classes or its panels would never be walked.
TNode NodeOf(QWidget* w)
{
    if (qobject_cast<TShape*>(w)) return TNode::Shape;
    if (qobject_cast<TcxPageControl*>(w)) return TNode::CxPages;
    if (qobject_cast<TPageControl*>(w)) return TNode::Pages;
    if (qobject_cast<QScrollArea*>(w)) return TNode::Scroll;
    if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QTabBar*>(w))
        return TNode::Leaf;
    return TNode::Container;
}

QList<QWidget*> ContentOf(QWidget* w)
{
    QWidget* holder = w;
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) holder = scroll->widget();
    QList<QWidget*> out;
    // A scroll area may have no content widget set yet; it then counts as empty.
    if (!holder) return out;
    for (QObject* c : holder->children())
        if (c->isWidgetType()) out << static_cast<QWidget*>(c);
    return out;
}

QList<QWidget*> ChildrenOf(QWidget* w)
{
    return qobject_cast<QScrollArea*>(w) ? ContentOf(w) : WalkChildren(w);
}

namespace {

bool Settable(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    // Tested before the plain QComboBox, which would accept a simple one as settable.
    if (auto* c = qobject_cast<const TPageComboBox*>(w)) return !c->IsSimple();
    if (qobject_cast<const QComboBox*>(w)) return true;
    return qobject_cast<const QCheckBox*>(w) != nullptr;
}

bool Passes(const TControl& k, TFilters filter)
{
    if (k.Tag == 0 && !filter.testFlag(TFilter::Tagless)) return false;
    if (k.Tag == 11 && filter.testFlag(TFilter::NoKept)) return false;
    if (filter.testFlag(TFilter::Shown) && k.Widget->isHidden() &&
        !(k.Node == TNode::Shape && filter.testFlag(TFilter::HiddenShapes)))
        return false;
    // Containers pass before the query and settable tests, since the controls those look for lie
    // inside them.
    if (k.IsContainer()) return true;
    // The query asks for no lamp and no display copy, and only for codes
    // the dictionary knows.
    if (filter.testFlag(TFilter::Queried) &&
        (k.Node == TNode::Shape || k.DisplayCopy || !Public().Dict.lstParamProperty.contains(k.Code)))
        return false;
    return !filter.testFlag(TFilter::SettableOnly) || k.Settable;
}

// The TControl handed to the visitor, and the Outer chain behind it, live on the stack of this
// recursion, so a visitor must not keep pointers to them.
bool Walk(QWidget* w, TFilters filter, const TControl* outer, const std::function<TVisit(const TControl&)>& visitor)
{
    for (QWidget* c : ChildrenOf(w)) {
        TControl k;
        k.Widget = c;
        k.Node = NodeOf(c);
        const TControlName name =
            ParseControlName(c->objectName(), k.Node == TNode::Container ? TNameOf::Container : TNameOf::Control);
        k.Kind = name.Prefix;
        k.Code = name.Code;
        k.DisplayCopy = name.DisplayCopy;
        k.Tag = Tag(c);
        k.Outer = outer;
        if (!k.IsContainer()) k.Settable = Settable(c);
        if (!Passes(k, filter)) continue;
        if (!k.IsContainer() || filter.testFlag(TFilter::Containers)) {
            const TVisit v = visitor(k);
            if (v == TVisit::Stop) return false;
            if (v == TVisit::SkipInside) continue;
        }
        if (!k.IsContainer()) continue;
        if (k.Node == TNode::CxPages || k.Node == TNode::Pages) {
            for (QWidget* tab : WalkChildren(c, filter.testFlag(TFilter::AllTabs))) {
                // The same k serves each tab in turn, so controls inside find their current tab
                // through Outer.
                k.Tab = tab;
                if (!Walk(tab, filter, &k, visitor)) return false;
            }
        } else if (!Walk(c, filter, &k, visitor)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ForEachControl(QWidget* page, TFilters filter, const std::function<TVisit(const TControl&)>& visitor)
{
    // No page counts as a walk that ran to its end.
    return !page || Walk(page, filter, nullptr, visitor);
}

}  // namespace PageWalk
