// The page layout half of the engine: control alignment, the two layout
// styles, the band selector, the offset rows and the split between the band
// grid and the query/set panel. The walks, the code index and the timers are
// in PageEngine.cpp.
#include "mainwindow/PageEngine.h"
#include "pages/PageWalk.h"
#include "widgets/Widgets.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

using namespace PageWalk;

namespace {

QWidget* ChildNamed(QWidget* parent, const QString& name)
{
    if (!parent) return nullptr;
    return parent->findChild<QWidget*>(name);
}

}  // namespace

// ---------------------------------------------------------------- alignment

TAlign Align(const QWidget* w)
{
    const QVariant v = w->property("Align");
    return v.isValid() ? TAlign(v.toInt()) : TAlign::None;
}

void SetAlign(QWidget* w, TAlign align) { w->setProperty("Align", int(align)); }

void RealignChildren(QWidget* parent)
{
    if (!parent) return;
    QWidget* area = parent;
    auto* scroll = qobject_cast<QScrollArea*>(parent);
    if (scroll) area = scroll->widget();
    if (!area) return;
    QList<QWidget*> tops, bottoms;
    QWidget* client = nullptr;
    for (QObject* o : area->children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isHidden() || w->isWindow()) continue;
        switch (Align(w)) {
        case TAlign::Top: tops << w; break;
        case TAlign::Bottom: bottoms << w; break;
        case TAlign::Client: if (!client) client = w; break;
        case TAlign::None: break;
        }
    }
    const auto byTop = [](QWidget* a, QWidget* b) { return a->y() < b->y(); };
    std::stable_sort(tops.begin(), tops.end(), byTop);
    std::stable_sort(bottoms.begin(), bottoms.end(), [](QWidget* a, QWidget* b) { return a->y() > b->y(); });
    if (area->layout()) {
        // A container laid out by a box layout gets the same order: top-aligned
        // first in the order of their tops, then the others as they were, then
        // the bottom-aligned; the client-aligned one takes the free height.
        // Other layouts place their children themselves.
        auto* box = qobject_cast<QBoxLayout*>(area->layout());
        if (!box) return;
        QList<QWidget*> order = tops;
        QList<QWidget*> rest;
        for (int i = 0; i < box->count(); ++i) {
            QWidget* w = box->itemAt(i)->widget();
            if (w && !tops.contains(w) && !bottoms.contains(w)) rest << w;
        }
        order << rest;
        for (auto it = bottoms.crbegin(); it != bottoms.crend(); ++it) order << *it;
        for (QWidget* w : order) box->removeWidget(w);
        for (int i = 0; i < order.size(); ++i) box->insertWidget(i, order[i], order[i] == client ? 1 : 0);
        // The room that is left goes to the client-aligned one, else to the
        // shown ones that grow by themselves (a tab view), else to the end:
        // the others keep their own height and stay packed at the top.
        bool grows = client != nullptr;
        if (!grows)
            for (int i = 0; i < order.size(); ++i)
                if (!order[i]->isHidden() && (box->itemAt(i)->expandingDirections() & Qt::Vertical)) {
                    box->setStretch(i, 1);
                    grows = true;
                }
        for (int i = order.size(); i < box->count(); ++i)
            if (box->itemAt(i)->spacerItem()) box->setStretch(i, grows ? 0 : 1);
        return;
    }
    const int width = scroll ? scroll->viewport()->width() : area->width();
    int top = 0;
    for (QWidget* w : tops) {
        w->setGeometry(0, top, width, w->height());
        top += w->height();
    }
    if (scroll) {
        area->resize(width, std::max(top, 1));
        return;
    }
    int bottom = area->height();
    for (QWidget* w : bottoms) {
        bottom -= w->height();
        w->setGeometry(0, bottom, width, w->height());
    }
    if (client) client->setGeometry(0, top, width, std::max(0, bottom - top));
}

// ----------------------------------------------------------------- layout

void TPageEngine::InterfaceStyle(const QList<QWidget*>& pages, int styleFlag)
{
    for (QWidget* pn : pages) {
        if (!pn) continue;
        if (!ChildNamed(pn, QStringLiteral("pnGrid")) && !ChildNamed(pn, QStringLiteral("pnPage"))) continue;
        const QList<QWidget*> children = ContentOf(pn);
        for (QWidget* c : children) {
            const int tag = Tag(c);
            if (tag >= 3) {
                SetAlign(c, TAlign::None);
                c->move(c->x(), 100);
            } else if (tag == styleFlag) {
                c->setVisible(true);
                SetAlign(c, TAlign::None);
                c->move(c->x(), 0);
            } else {
                c->setVisible(false);
            }
        }
        for (int t = 1; t <= 3; ++t) {
            for (QWidget* c : children) {
                if (Tag(c) != t) continue;
                if (!c->isHidden()) SetAlign(c, TAlign::Top);
                break;
            }
        }
        RealignChildren(pn);
        UsualTextClear(pn, true);
    }
}

void TPageEngine::pnAlignSize(QWidget* pn)
{
    if (!pn) return;
    QWidget* pnGrid = ChildNamed(pn, QStringLiteral("pnGrid"));
    QWidget* pnQuerySet = ChildNamed(pn, QStringLiteral("pnQuerySet"));
    QWidget* sbGrid = ChildNamed(pnGrid, QStringLiteral("sbGrid"));
    if (!pnGrid || !pnQuerySet || !sbGrid) return;
    int sum = 50;
    // Panels under a layout may not have been placed yet when the page is
    // first sized: their height is then what the layout will give them, and
    // the head, margins and scroll frame are what they measure here (the 50
    // stands for them in a page of fixed heights; ours are taller).
    auto* scroll = qobject_cast<QScrollArea*>(sbGrid);
    QWidget* content = scroll ? scroll->widget() : sbGrid;
    const bool bandsLaidOut = content && content->layout() && pnGrid->layout();
    if (bandsLaidOut) {
        const QMargins outer = pnGrid->layout()->contentsMargins();
        const QMargins inner = content->layout()->contentsMargins();
        int overhead = outer.top() + outer.bottom() + inner.top() + inner.bottom();
        if (scroll) overhead += 2 * scroll->frameWidth() + scroll->horizontalScrollBar()->sizeHint().height();
        for (QObject* o : pnGrid->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == sbGrid || w->isHidden() || w->isWindow()) continue;
            if (pnGrid->layout()->indexOf(w) < 0) continue;  // floating, e.g. the band selector
            overhead += w->sizeHint().height() + std::max(0, pnGrid->layout()->spacing());
        }
        int shown = 0;
        const int spacing = std::max(0, content->layout()->spacing());
        for (QWidget* c : ContentOf(sbGrid))
            if (!c->isHidden()) {
                overhead += shown++ > 0 ? spacing : 0;
                overhead += c->sizeHint().height();
            }
        sum = std::max(sum, overhead);
    } else {
        for (QWidget* c : ContentOf(sbGrid))
            if (!c->isHidden()) sum += c->height();
    }
    // Under a layout a height holds only as a fixed height; the other panel
    // is freed again.
    const bool laidOut = pnGrid->parentWidget() && pnGrid->parentWidget()->layout();
    const auto setHeight = [laidOut](QWidget* w, int h) {
        if (laidOut) w->setFixedHeight(h);
        else w->resize(w->width(), h);
    };
    const auto freeHeight = [laidOut](QWidget* w) {
        if (laidOut) {
            w->setMinimumHeight(0);
            w->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    };
    if (pn->height() >= sum + 70) {
        SetAlign(pnQuerySet, TAlign::None);
        SetAlign(pnGrid, TAlign::Top);
        setHeight(pnGrid, sum);
        freeHeight(pnQuerySet);
        pnQuerySet->move(pnQuerySet->x(), pnGrid->y() + sum);
        SetAlign(pnQuerySet, TAlign::Client);
    } else {
        SetAlign(pnGrid, TAlign::None);
        SetAlign(pnQuerySet, TAlign::Bottom);
        setHeight(pnQuerySet, 70);
        freeHeight(pnGrid);
        SetAlign(pnGrid, TAlign::Client);
    }
    RealignChildren(pnGrid->parentWidget());
}

void TPageEngine::ChkToShowBand(QWidget* pnGrid, QCheckBox* chk)
{
    if (!pnGrid || !chk) return;
    QScrollArea* scroll = nullptr;
    for (QObject* o : pnGrid->children())
        if ((scroll = qobject_cast<QScrollArea*>(o))) break;
    if (!scroll) return;
    const int band = Tag(chk);
    const QList<QWidget*> panels = ContentOf(scroll);
    for (QWidget* p : panels) {
        const int tag = Tag(p);
        if (tag == band) p->setVisible(chk->isChecked());
        SetAlign(p, TAlign::None);
        p->move(p->x(), tag * 80);
    }
    for (int t = 0; t <= panels.size(); ++t) {
        for (QWidget* p : panels) {
            if (Tag(p) == t && !p->isHidden()) {
                SetAlign(p, TAlign::Top);
                break;
            }
        }
    }
    RealignChildren(scroll);
    pnAlignSize(pnGrid->parentWidget());
}

void TPageEngine::ClickToShowOffset(QWidget* pn)
{
    if (!pn) return;
    const auto toggle = [](QWidget* c) {
        const QString name = c->objectName() + QLatin1Char('2');
        for (QObject* o : c->children()) {
            if (o->isWidgetType() && o->objectName() == name) {
                auto* w = static_cast<QWidget*>(o);
                w->setVisible(w->isHidden());
                return;
            }
        }
    };
    for (QObject* o : pn->children()) {
        if (!o->isWidgetType()) continue;
        auto* c = static_cast<QWidget*>(o);
        const TNode node = NodeOf(c);
        if (node == TNode::Scroll) {
            for (QWidget* inner : ContentOf(c)) toggle(inner);
        } else if (node == TNode::Container) {
            toggle(c);
        }
    }
}
