#include "pages/PageBuilder.h"
#include "pages/ControlName.h"
#include "pages/PageControls.h"
#include "pages/PageEngineInterface.h"
#include "widgets/Widgets.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>

namespace {
// The catalogue keeps English source texts (fmtool prints them, tests match
// them); the page shows them translated.
QString PageText(const QString& source)
{
    return source.isEmpty() ? source : QCoreApplication::translate("Page", source.toUtf8().constData());
}

QString CaptionOf(const TControlDef& def)
{
    if (def.CaptionSource.isEmpty()) return PageText(def.Caption);
    return FillPattern(PageText(def.CaptionSource), {PageText(def.CaptionArg)});
}

QString LabelOf(const TControlDef& def)
{
    if (def.LabelSource.isEmpty()) return PageText(def.Label);
    QStringList args;
    for (const QString& a : def.LabelArgs) args << PageText(a);
    return FillPattern(PageText(def.LabelSource), args).simplified();
}

// A page's scroll box: the page is shown in an area that scrolls, so the box
// asks for its whole content and only that area scrolls (one bar for each
// direction), never a box inside it.
class TPageScrollBox : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override
    {
        if (!widget()) return QScrollArea::minimumSizeHint();
        const int frame = 2 * frameWidth();
        return widget()->minimumSizeHint().expandedTo(widget()->minimumSize()) + QSize(frame, frame);
    }
    QSize sizeHint() const override { return minimumSizeHint().expandedTo(QScrollArea::sizeHint()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A scroll area keeps its content's changes to itself: values that
        // widen the content must widen the box, not give it a bar.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

bool IsContainer(TControlKind k)
{
    return k == TControlKind::Panel || k == TControlKind::ScrollBox || k == TControlKind::CxPages ||
           k == TControlKind::Pages || k == TControlKind::Tab;
}

// The band grid is one header panel and one panel per band, each with its
// own grid; their columns line up by giving every column the widest width
// it has in any of them.
void AlignBandColumns(QWidget* pnParam1)
{
    static const QRegularExpression kBandGrid(QStringLiteral("^(pnHead|pn[0-9])$"));
    QList<QGridLayout*> grids;
    for (QFrame* f : pnParam1->findChildren<QFrame*>())
        if (kBandGrid.match(f->objectName()).hasMatch())
            if (auto* g = qobject_cast<QGridLayout*>(f->layout())) grids << g;
    if (grids.size() < 2) return;
    QList<int> widths;
    for (QGridLayout* g : grids)
        for (int i = 0; i < g->count(); ++i) {
            int row, column, rowSpan, columnSpan;
            g->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            if (columnSpan != 1) continue;
            QLayoutItem* item = g->itemAt(i);
            if (item->widget() && item->widget()->isHidden()) continue;
            while (widths.size() <= column) widths << 0;
            widths[column] = qMax(widths[column], item->sizeHint().width());
        }
    for (QGridLayout* g : grids)
        for (int c = 0; c < widths.size(); ++c) g->setColumnMinimumWidth(c, widths[c]);
}
}  // namespace

class TPageBuildWalk {
public:
    TPageBuildWalk(TDevicePage* page, const TPageBuilder::TStateTexts& stateTexts)
        : m_page(page), m_stateTexts(stateTexts)
    {
    }

    QWidget* Build(const TControlDef& def, QWidget* parent)
    {
        QWidget* w = Create(def, parent);
        w->setObjectName(def.Name);
        SetTag(w, def.Tag);
        if (!def.ToolTip.isEmpty()) w->setToolTip(PageText(def.ToolTip));
        SetControlLabel(w, LabelOf(def));
        // Screen readers and UI automation tell the controls apart by it;
        // set once here, never per reply.
        if (!def.Label.isEmpty()) w->setAccessibleName(ControlLabel(w));
        Wire(def, w);
        if (IsContainer(def.Kind)) BuildChildren(def, w);
        return w;
    }

private:
    QWidget* Create(const TControlDef& def, QWidget* parent)
    {
        switch (def.Kind) {
        case TControlKind::Panel: {
            auto* f = new QFrame(parent);
            return f;
        }
        case TControlKind::Edit: {
            auto* e = new QLineEdit(parent);
            e->setFixedWidth(def.Width > 0 ? def.Width : 58);
            if (def.ReadOnly) {
                e->setReadOnly(true);
                SetDisplayGrey(e);
                // Tab goes from one field a user can change to the next; a
                // click still reaches a display to copy its text.
                e->setFocusPolicy(Qt::ClickFocus);
            }
            return e;
        }
        case TControlKind::Combo: {
            auto* c = new TPageComboBox(def.Simple, parent);
            c->addItems(def.Items);
            c->setCurrentIndex(-1);
            c->setMinimumWidth(def.Items.isEmpty() ? 64 : 0);
            if (def.Simple) c->setFocusPolicy(Qt::ClickFocus);  // a display, as above
            return c;
        }
        case TControlKind::Label: {
            auto* l = new QLabel(CaptionOf(def), parent);
            // A caption-less label still has to be hit by a double click.
            if (def.Caption.isEmpty()) l->setMinimumSize(12, 12);
            // A status label beside its lamp gets room for the longest state
            // text of its parameter (of any type when that is not known), so
            // a reply never shows a cut word.
            if (def.Name.startsWith(QLatin1String("lbl")) && def.Name.size() >= 7) {
                const QStringList states = m_stateTexts ? m_stateTexts(def.Name.mid(3, 4)) : QStringList();
                int room = 0;
                for (const QString& s : states) room = qMax(room, l->fontMetrics().horizontalAdvance(s));
                if (room == 0) room = l->fontMetrics().horizontalAdvance(QStringLiteral("  Losinglock"));
                l->setMinimumWidth(room);
            }
            return l;
        }
        case TControlKind::Check: {
            auto* check = new QCheckBox(CaptionOf(def), parent);
            check->setChecked(def.Checked);
            return check;
        }
        case TControlKind::Shape: {
            auto* s = new TShape(parent);
            s->setFixedSize(16, 16);
            return s;
        }
        case TControlKind::CxPages: return new TcxPageControl(parent);
        case TControlKind::Pages: return new TPageControl(parent);
        case TControlKind::Tab: return new QWidget(parent);
        case TControlKind::Button: {
            auto* b = new QPushButton(CaptionOf(def), parent);
            if (def.Width > 0) b->setFixedWidth(def.Width);
            return b;
        }
        case TControlKind::ScrollBox: {
            auto* s = new TPageScrollBox(parent);
            s->setWidgetResizable(true);
            s->setFrameShape(QFrame::NoFrame);
            return s;
        }
        }
        return new QWidget(parent);
    }

    void BuildChildren(const TControlDef& def, QWidget* w)
    {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (const TControlDef& c : def.Children) {
                QWidget* page = Build(c, tabs);
                const int index = tabs->addTab(page, CaptionOf(c));
                // A hidden tab stays out of the tab row.
                if (c.Hidden) tabs->setTabVisible(index, false);
            }
            return;
        }
        QWidget* host = w;
        if (qobject_cast<QScrollArea*>(w)) {
            host = new QWidget(w);  // in its box from the start: same font, no change on setWidget
            SetTag(host, def.Tag);  // the walks enter the content like the box itself
        }
        QList<std::pair<const TControlDef*, QWidget*>> built;
        for (const TControlDef& c : def.Children) built.append({&c, Build(c, host)});
        // An edit that shares its code with a combo beside it only carries
        // the value for the walks: it takes no room.
        for (const auto& [c, child] : built)
            if (c->Kind == TControlKind::Edit && c->Name.size() == 7)
                for (const auto& [other, w2] : built)
                    if (other->Kind == TControlKind::Combo && other->Name == QStringLiteral("cbo") + c->Name.mid(3)) {
                        child->setFixedWidth(0);
                        break;
                    }
        Lay(host, built);
        // Only the hidden ones: a new child is not hidden (isHidden() is
        // false until hide()), and showing one that has its own layout
        // activates that layout, measuring the whole subtree again.
        for (const auto& [c, child] : built)
            if (c->Hidden) child->hide();
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->setWidget(host);
    }

    static void Lay(QWidget* host, const QList<std::pair<const TControlDef*, QWidget*>>& children)
    {
        if (children.isEmpty()) return;
        bool grid = false, leavesOnly = true;
        for (const auto& [def, w] : children) {
            grid = grid || def->Row >= 0;
            leavesOnly = leavesOnly && !IsContainer(def->Kind);
        }
        if (grid) {
            auto* g = new QGridLayout(host);
            g->setContentsMargins(4, 4, 4, 4);
            g->setHorizontalSpacing(4);
            g->setVerticalSpacing(3);
            int nextRow = 0;
            for (const auto& [def, w] : children) nextRow = qMax(nextRow, def->Row + def->RowSpan);
            for (const auto& [def, w] : children) {
                if (Floating(*def)) continue;
                if (def->Row >= 0)
                    g->addWidget(w, def->Row, qMax(0, def->Column), def->RowSpan, def->ColumnSpan,
                                 Alignment(*def));
                else
                    g->addWidget(w, nextRow++, 0, 1, -1, Alignment(*def));
            }
            // Keep the grid at the top left when its panel is larger.
            g->setRowStretch(nextRow, 1);
            g->setColumnStretch(g->columnCount(), 1);
            return;
        }
        QBoxLayout* box = leavesOnly ? static_cast<QBoxLayout*>(new QHBoxLayout(host))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(host));
        box->setContentsMargins(4, 4, 4, 4);
        box->setSpacing(leavesOnly ? 6 : 4);
        // A scroll box or tab container takes the room that is left; without
        // one the controls stay packed at the start.
        bool expands = false;
        for (const auto& [def, w] : children) {
            if (Floating(*def)) continue;
            const bool grows = def->Kind == TControlKind::ScrollBox || def->Kind == TControlKind::CxPages ||
                               def->Kind == TControlKind::Pages || Expands(*def);
            expands = expands || grows;
            // A stacked panel keeps its own height: the stretch that keeps
            // its grid at the top would otherwise claim a share of the room
            // left over, an empty band under each panel (the band grid and
            // its button strip of a page whose tab view is hidden).
            if (!leavesOnly && !grows) w->setSizePolicy(w->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
            box->addWidget(w, grows ? 1 : 0, leavesOnly ? Qt::AlignVCenter : Qt::Alignment());
        }
        // The end takes the room a hidden grower leaves.
        box->addStretch(expands ? 0 : 1);
    }

    // A panel that holds a scroll box or tab container somewhere below.
    static bool Expands(const TControlDef& def)
    {
        for (const TControlDef& c : def.Children)
            if (c.Kind == TControlKind::ScrollBox || c.Kind == TControlKind::CxPages || c.Kind == TControlKind::Pages ||
                (c.Kind == TControlKind::Panel && Expands(c)))
                return true;
        return false;
    }

    // The band selector floats over the grid instead of taking a place in it.
    static bool Floating(const TControlDef& def) { return def.Name == QLatin1String("pnBandSelect"); }

    static Qt::Alignment Alignment(const TControlDef& def)
    {
        if (def.Kind == TControlKind::Label || def.Kind == TControlKind::Shape) return Qt::AlignCenter;
        return Qt::Alignment();
    }

    void Wire(const TControlDef& def, QWidget* w);

    TDevicePage* m_page;
    const TPageBuilder::TStateTexts& m_stateTexts;
};

void TPageBuildWalk::Wire(const TControlDef& def, QWidget* w)
{
    TDevicePage* page = m_page;
    if (def.Kind == TControlKind::Panel) {
        auto* f = static_cast<QFrame*>(w);
        if (def.Name == QLatin1String("pnBandSelect")) {
            f->setFrameShape(QFrame::Box);
            f->setAutoFillBackground(true);
        }
    }
    if (def.Kind == TControlKind::Button &&
        (def.Name == QLatin1String("btnQuery2") || def.Name == QLatin1String("btnSet2")))
        w->setEnabled(false);
    for (TPageHandler h : def.Handlers) {
        switch (h) {
        case TPageHandler::QueryClick:
            if (auto* b = qobject_cast<QPushButton*>(w)) QObject::connect(b, &QPushButton::clicked, page, [page] { page->QueryClick(); });
            break;
        case TPageHandler::SetClick:
            if (auto* b = qobject_cast<QPushButton*>(w)) QObject::connect(b, &QPushButton::clicked, page, [page] { page->SetClick(); });
            break;
        case TPageHandler::ChangeMark:
            if (auto* e = qobject_cast<QLineEdit*>(w))
                QObject::connect(e, &QLineEdit::textEdited, page, [e] { SetFontColor(e, TColors::clBlue); });
            else if (auto* c = qobject_cast<QComboBox*>(w))
                QObject::connect(c, &QComboBox::activated, page, [c] { SetFontColor(c, TColors::clBlue); });
            else if (auto* k = qobject_cast<QCheckBox*>(w))
                QObject::connect(k, &QCheckBox::clicked, page, [k] { SetFontColor(k, TColors::clBlue); });
            break;
        case TPageHandler::KeyBlock:
            // On an edit the filter keeps what a frequency needs; a combo
            // takes no typed key at all.
            w->installEventFilter(page);
            (qobject_cast<QLineEdit*>(w) ? page->m_freqKeys : page->m_keyBlock).append(w);
            break;
        case TPageHandler::BandCheck:
            if (auto* k = qobject_cast<QCheckBox*>(w))
                QObject::connect(k, &QCheckBox::clicked, page, [page, k] {
                    if (page->m_engine) page->m_engine->ChkToShowBand(page->Find<>(QStringLiteral("pnGrid")), k);
                });
            break;
        case TPageHandler::OffsetToggle:
            if (qobject_cast<QPushButton*>(w)) {
                QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, page, [page] { page->OffsetToggle(); });
            } else {
                w->installEventFilter(page);
                page->m_dblClickOffset.append(w);
            }
            break;
        case TPageHandler::ParamResize:
            w->installEventFilter(page);
            page->m_resize.append(w);
            break;
        case TPageHandler::BandSelectorShow:
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                QObject::connect(b, &QAbstractButton::clicked, page, [page] { page->BandSelectorShow(); });
            break;
        case TPageHandler::BandSelectorHide:
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                QObject::connect(b, &QAbstractButton::clicked, page, [page] { page->BandSelectorHide(); });
            } else {
                w->installEventFilter(page);
                (def.Name == QLatin1String("pnQuerySet") ? page->m_enterHide : page->m_pressHide).append(w);
            }
            break;
        case TPageHandler::DiDefault:
            // The page's behaviour finds its controls by name.
            break;
        }
    }
}

std::unique_ptr<TDevicePage> TPageBuilder::Build(const TPageDef& def) const
{
    InstallPageAccessibility();
    std::unique_ptr<TDevicePage> page(new TDevicePage(def, m_engine));
    if (m_font) page->setFont(*m_font);
    TPageBuildWalk walk(page.get(), m_stateTexts);
    page->m_pnParam1 = walk.Build(def.Root, page.get());
    if (def.Root.Hidden) page->m_pnParam1->hide();  // shown, it would measure the whole page now
    auto* outer = new QVBoxLayout(page.get());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page->m_pnParam1);
    AlignBandColumns(page->m_pnParam1);
    // FormCreate: the first tab of the tabbed view is the open one.
    if (auto* cx = page->Find<QTabWidget>(QStringLiteral("cxPageControl1")); cx && cx->count() > 0)
        cx->setCurrentIndex(0);
    if (!def.Behaviour.isEmpty()) {
        page->m_behaviour.reset(CreatePageBehaviour(def.Behaviour, page.get(), m_engine));
        if (!page->m_behaviour) qWarning("no page behaviour is registered as %s", qPrintable(def.Behaviour));
    }
    return page;
}

