/*
 * Walks the controls below a page root and matches each by the parameter code in its name, to
 * build queries, write reply values, clear values and flash lamps. A query clears the page,
 * gathers one object per queried control, hands the string to the host and starts the spacing
 * timer, which refuses further queries until it ticks. Replies come in through WindowValueShow,
 * which looks the code up in an index built on first use for that root. The index holds raw
 * control pointers, so event filters and signals on the page's controls drop it as soon as the
 * structure changes, and a generation counter tells a running display that this happened. The
 * plain walk gives the same result without the index and finishes a display that was interrupted
 * that way.
 */
#include "mainwindow/PageEngine.h"
#include <QScopedValueRollback>
#include "pages/PageWalk.h"
#include "pages/ControlName.h"
#include "widgets/DialogService.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include "widgets/Widgets.h"
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <algorithm>

using namespace PageWalk;

namespace {

// The control's own visible flag (not its ancestors').
bool OwnVisible(const QWidget* w) { return !w->isHidden(); }

// An editable combo takes any text. One with a fixed list can only show an item it has, so a value
// missing from the list is added and stays there for later displays. Empty text that is no item
// leaves index -1, which shows nothing selected.
void SetComboDisplayText(QComboBox* c, const QString& text)
{
    if (c->isEditable()) {
        c->setEditText(text);
        return;
    }
    int i = c->findText(text);
    if (i < 0 && !text.isEmpty()) {
        c->addItem(text);
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}

// Qt sends a tool tip change event on every setToolTip call, even for the same text, so repeated
// displays of an unchanged hint skip it.
void SetHint(QWidget* w, const QString& hint)
{
    if (w->toolTip() != hint) w->setToolTip(hint);
}

// Brush and pen get the same colour. A level above 2 leaves the lamp in the colour it had,
// although WriteValue has already made it visible.
void ColourLamp(TShape* s, quint8 alertLevel)
{
    quint32 c;
    switch (alertLevel) {
    case 0: c = TColors::clGreen; break;
    case 1: c = TColors::clRed; break;
    case 2: c = TColors::clYellow; break;
    default: return;
    }
    s->SetBrushColor(c);
    s->SetPenColor(c);
}

// What a display writes into one control whose name matched.
enum class TTarget { Text, Check, Shape, Panel };

// The name picks the target, but the widget's real class decides whether anything is written: a
// control named as an edit that is no line edit, label or combo is left alone, colour and hint
// included.
void WriteValue(QWidget* w, TTarget target, int tag, const QString& content, const QString& hint, quint32 colour,
                quint8 alertLevel)
{
    switch (target) {
    case TTarget::Text:
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(content);
        else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(content);
        else if (auto* c = qobject_cast<QComboBox*>(w)) SetComboDisplayText(c, content);
        else return;
        SetFontColor(w, colour);
        SetHint(w, hint);
        break;
    case TTarget::Check:
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            // Only the exact text "1" checks the box; "0", "01" and empty text all uncheck it.
            c->setChecked(content == QLatin1String("1"));
            SetFontColor(w, colour);
            SetHint(w, hint);
        }
        break;
    case TTarget::Shape:
        // Lamps with tag 3 or more are not driven by replies. The cast below relies on LeafTarget,
        // which gives Shape only for a TNode::Shape node.
        if (tag < 3) {
            auto* s = static_cast<TShape*>(w);
            s->setVisible(true);
            ColourLamp(s, alertLevel);
        }
        break;
    // Panels have no value to show; the callers hide them when the reply carries an error.
    case TTarget::Panel: break;
    }
}

// The target a control's name makes it for a display.
bool LeafTarget(const TControl& c, TTarget& target)
{
    // A lamp needs both the shape node and the shape prefix, so a text control named like a lamp,
    // or the reverse, is no target. The output is set only when the result is true, so callers
    // must test the result before reading it.
    if (c.Node == TNode::Shape) {
        if (c.Kind != TNamePrefix::Shape) return false;
        target = TTarget::Shape;
    } else if (c.Kind == TNamePrefix::Edit || c.Kind == TNamePrefix::Label || c.Kind == TNamePrefix::Combo) {
        target = TTarget::Text;
    } else if (c.Kind == TNamePrefix::Check) {
        target = TTarget::Check;
    } else {
        return false;
    }
    return true;
}

// An empty hint means the reply carried no error, and then no panel matches, so panels are hidden
// on errors only.
bool IsErrorPanel(QWidget* w, const QString& code, const QString& hint)
{
    if (hint.isEmpty() || NodeOf(w) != TNode::Container) return false;
    const TControlName name = ParseControlName(w->objectName(), TNameOf::Container);
    return name.Prefix == TNamePrefix::Panel && name.Code == code;
}

// The root is tested on its own first: if it is itself the panel of the failed code, hiding it
// hides all it holds and no walk is needed.
void ShowWalk(QWidget* root, const QString& code, const QString& content, const QString& hint, quint8 alertLevel)
{
    if (IsErrorPanel(root, code, hint)) {
        root->setVisible(false);
        return;
    }
    const quint32 colour = hint.isEmpty() ? TColors::clWindowText : TColors::clRed;
    ForEachControl(root, TFilter::Shown | TFilter::HiddenShapes | TFilter::Containers, [&](const TControl& c) {
        if (c.IsContainer()) {
            // The panel of a code whose reply carried an error goes, and
            // what it holds with it.
            if (!IsErrorPanel(c.Widget, code, hint)) return TVisit::Continue;
            c.Widget->setVisible(false);
            return TVisit::SkipInside;
        }
        TTarget target;
        if (LeafTarget(c, target) && c.Code == code)
            WriteValue(c.Widget, target, c.Tag, content, hint, colour, alertLevel);
        return TVisit::Continue;
    });
}

void QueryWalk(QWidget* w, QString& dataUnit)
{
    ForEachControl(w, TFilter::Shown | TFilter::Queried, [&](const TControl& c) {
        // A code the dictionary lacks yields an empty string, so its control drops out of the
        // query without a gap.
        dataUnit += TPageEngine::QueryObject(c.Code);
        return TVisit::Continue;
    });
}

// One control emptied: no text, not checked, a lamp hidden and white.
void ClearLeaf(QWidget* c, TNode node)
{
    if (node == TNode::Shape) {
        auto* s = static_cast<TShape*>(c);
        s->setVisible(false);
        // White also keeps the lamp hidden: FlashWalk shows red and yellow lamps again on its next
        // tick, so a cleared lamp that kept its colour would reappear.
        s->SetBrushColor(TColors::clWhite);
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->clear();
        SetFontColor(e, TColors::clWindowText);
    } else if (auto* l = qobject_cast<QLabel*>(c)) {
        l->clear();
        SetFontColor(l, TColors::clWindowText);
    } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
        // Index -1 deselects but keeps the items, including those SetComboDisplayText added.
        if (cb->isEditable()) cb->clearEditText();
        else cb->setCurrentIndex(-1);
        SetFontColor(cb, TColors::clWindowText);
    } else if (auto* ch = qobject_cast<QCheckBox*>(c)) {
        ch->setChecked(false);
        SetFontColor(ch, TColors::clWindowText);
    }
}

void ClearWalk(QWidget* w, bool tabAllClear)
{
    const TFilters filter = TFilter::Shown | TFilter::NoKept | (tabAllClear ? TFilter::AllTabs : TFilters());
    ForEachControl(w, filter, [](const TControl& c) {
        ClearLeaf(c.Widget, c.Node);
        return TVisit::Continue;
    });
}

// The controls the usual clearing keeps (tag 11, and all below a container
// with tag 11), on every tab and hidden or not: a hidden band or tab would
// otherwise show them later.
void KeptClearWalk(QWidget* w, bool kept)
{
    ForEachControl(w, TFilter::AllTabs, [kept](const TControl& c) {
        bool k = kept;
        // Looks at the control's own tag first, then outwards through its containers until one has
        // tag 11. With `kept` true the loop never runs and every visited control is emptied.
        for (const TControl* o = &c; o && !k; o = o->Outer) k = o->Tag == 11;
        if (k) ClearLeaf(c.Widget, c.Node);
        return TVisit::Continue;
    });
}

void FlashWalk(QWidget* w, int phase)
{
    // No Shown filter here: the lamps hidden by the previous tick must be found again to be shown.
    // Lamps of other colours keep the visibility they have.
    ForEachControl(w, {}, [phase](const TControl& c) {
        if (c.Node != TNode::Shape) return TVisit::Continue;
        auto* s = static_cast<TShape*>(c.Widget);
        if (s->BrushColor() == TColors::clRed || s->BrushColor() == TColors::clYellow) s->setVisible(phase == 1);
        return TVisit::Continue;
    });
}

}  // namespace


// ------------------------------------------------------------------- index

// The controls of one page root that a display can reach, by code, in walk
// order, each with the containers between the root and it. Tags are read at
// build time (a Tag change rebuilds the index); visibility and the active
// tab are read at display time, so the result is the walk's.
struct TPageEngine::TIndex {
    struct TStep {
        QWidget* W;
        QWidget* ActiveTab;  // for a TPageControl: the tab the path goes through
        int Tag;
    };
    struct TEntry {
        QWidget* W;
        TTarget Target;
        int Tag;
        QVector<TStep> Path;
    };
    QHash<QString, QVector<TEntry>> ByCode;

    // One container on the path that is hidden, has tag 0 or shows another tab cuts off everything
    // inside it. A hidden lamp still counts as reachable, since displaying its value is what makes
    // it visible; other controls must be shown already.
    static bool Reachable(const TEntry& e)
    {
        for (const TStep& s : e.Path) {
            if (s.Tag == 0 || !OwnVisible(s.W)) return false;
            if (s.ActiveTab && static_cast<QTabWidget*>(s.W)->currentWidget() != s.ActiveTab) return false;
        }
        if (e.Target == TTarget::Panel) return e.Tag != 0 && OwnVisible(e.W);
        return e.Tag != 0 && (e.Target == TTarget::Shape || OwnVisible(e.W));
    }
};

TPageEngine::TPageEngine(TPageEngineHost* host, QObject* parent) : QObject(parent), m_host(host)
{
    m_timIntervalClick.setInterval(IntervalClickRemoteMs);
    m_timRepeatQuery.setInterval(RepeatQueryMs);
    m_timAlarmFlash.setInterval(AlarmFlashMs);
    connect(&m_timIntervalClick, &QTimer::timeout, this, &TPageEngine::timIntervalClickTimer);
    connect(&m_timRepeatQuery, &QTimer::timeout, this, &TPageEngine::timRepeatQueryTimer);
    connect(&m_timAlarmFlash, &QTimer::timeout, this, &TPageEngine::timAlarmFlashTimer);
}

// Detaches from the controls while the members that the filter and slots use still exist; the base
// class would cut the links only after they are gone.
TPageEngine::~TPageEngine() { InvalidateIndex(); }

// Drops the indexes of all pages, not just the changed one, and the generation moves only if there
// was something to drop. Watched controls that were destroyed meanwhile read as null and are
// skipped.
void TPageEngine::InvalidateIndex()
{
    if (m_indexes.isEmpty() && m_watched.isEmpty()) return;
    ++m_indexGeneration;
    m_indexes.clear();
    for (const QPointer<QObject>& o : std::as_const(m_watched)) {
        if (!o) continue;
        o->removeEventFilter(this);
        // Cuts every connection from this control to the engine, including the root's destroyed
        // signal made in IndexFor, so rebuilding does not pile up duplicates. Any other connection
        // from a watched control to the engine would be lost here too.
        disconnect(o, nullptr, this, nullptr);
    }
    m_watched.clear();
}

void TPageEngine::WatchForChanges(QWidget* w, bool container)
{
    w->installEventFilter(this);
    // Setting this property sends a DynamicPropertyChange event to the filter just installed; the
    // filter ignores it because it reacts to "Tag" alone.
    w->setProperty("_engineContainer", container);
    connect(w, &QObject::objectNameChanged, this, &TPageEngine::InvalidateIndex);
    m_watched << w;
}

// Only observes: it returns false for each event, so the controls still handle them. Visibility
// and tab changes need no case, because Reachable reads them at display time.
bool TPageEngine::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (static_cast<QChildEvent*>(event)->child()->isWidgetType() &&
            watched->property("_engineContainer").toBool())
            InvalidateIndex();
        break;
    case QEvent::ChildRemoved:
        // The child may already be in its destructor, so its kind is not asked and any removal
        // drops the indexes.
        if (watched->property("_engineContainer").toBool()) InvalidateIndex();
        break;
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "Tag") InvalidateIndex();
        break;
    default: break;
    }
    return false;
}

std::shared_ptr<TPageEngine::TIndex> TPageEngine::IndexFor(QWidget* root)
{
    auto it = m_indexes.find(root);
    if (it != m_indexes.end()) return *it;
    auto index = std::make_shared<TIndex>();
    BuildIndex(*index, root);
    // The map is keyed by address: without this, a new page allocated where a destroyed one stood
    // would be served the old index.
    connect(root, &QObject::destroyed, this, &TPageEngine::InvalidateIndex);
    ++m_indexBuilds;
    m_indexes.insert(root, index);
    return index;
}

void TPageEngine::BuildIndex(TIndex& index, QWidget* root)
{
    // Qt's own parts of a scroll box or tab container (its viewport, stack,
    // tab bar) and its tabs: a control added there changes the page too.
    const auto watchParts = [this](QWidget* w, TNode node) {
        if (node != TNode::Scroll && node != TNode::CxPages && node != TNode::Pages) return;
        for (QObject* o : w->children())
            if (o->isWidgetType()) WatchForChanges(static_cast<QWidget*>(o), true);
        if (node == TNode::Scroll) {
            // The content sits below the viewport, so the loop over direct children does not reach
            // it.
            if (QWidget* content = static_cast<QScrollArea*>(w)->widget()) WatchForChanges(content, true);
        } else {
            for (QWidget* tab : WalkChildren(w, true)) WatchForChanges(tab, true);
        }
    };
    // The containers between the root and a control, outermost first.
    const auto pathOf = [](const TControl& c) {
        QVector<TIndex::TStep> path;
        for (const TControl* o = c.Outer; o; o = o->Outer)
            path.prepend({o->Widget, o->Node == TNode::Pages ? o->Tab : nullptr, o->Tag});
        return path;
    };
    WatchForChanges(root, true);
    watchParts(root, NodeOf(root) == TNode::Scroll ? TNode::Scroll : TNode::Container);
    // Everything below the root that any display could reach, whatever is
    // hidden or inactive now.
    ForEachControl(root, TFilter::Tagless | TFilter::AllTabs | TFilter::Containers, [&](const TControl& c) {
        // Controls that are no target now are watched as well, since a rename can turn them into
        // one.
        WatchForChanges(c.Widget, c.IsContainer());
        watchParts(c.Widget, c.Node);
        TTarget target;
        if (c.Kind == TNamePrefix::Panel)
            index.ByCode[c.Code].push_back({c.Widget, TTarget::Panel, c.Tag, pathOf(c)});
        else if (!c.IsContainer() && LeafTarget(c, target))
            index.ByCode[c.Code].push_back({c.Widget, target, c.Tag, pathOf(c)});
        return TVisit::Continue;
    });
}

// ------------------------------------------------------------------ walks

QString TPageEngine::QueryObject(const QString& code)
{
    // Builds length byte, code with its two bytes swapped, and zeros for the value. The length
    // counts itself and the code, 3 bytes, so code "1234" with Len 5 gives "05", "3412" and (5 -
    // 3) * 2 = 4 zeros. The 110 digits cover a Len up to 58. The max matters because left() with a
    // negative count returns the whole string.
    static const QString zeros(110, QLatin1Char('0'));
    const TParameterRecord* rec = Public().Dict.Record(code);
    if (!rec) return QString();
    return HexText::Byte(quint8(rec->Len)) + code.mid(2, 2) + code.left(2) +
           zeros.left(std::max(0, (rec->Len - 3) * 2));
}

QString TPageEngine::QueryParameterSum(QWidget* winControl)
{
    QString dataUnit;
    if (winControl) QueryWalk(winControl, dataUnit);
    return dataUnit;
}

// Old values are cleared before the request goes out, so they cannot pass for its answer; tag 11
// controls keep theirs. Restarting the repeat timer puts the next automatic refresh a full
// interval after the latest query, whoever asked for it.
void TPageEngine::OperateQueryParameter(QWidget* pnParam1)
{
    if (!pnParam1) return;
    if (m_timIntervalClick.isActive()) {
        if (m_host) m_host->RequestRefusedBySpacing();
        return;
    }
    UsualTextClear(pnParam1, false);
    const QString dataUnit = QueryParameterSum(pnParam1);
    if (m_host) m_host->SendDataToAdd(QStringLiteral("02"), dataUnit);
    m_timIntervalClick.start();
    if (Public().Login.RemoteMode && m_host) m_host->RestartKeepConnect();
    m_timRepeatQuery.start();
}

void TPageEngine::WindowValueShow(QWidget* winControl, quint8 equipmentType, const QString& paramCode,
                                  const QString& destContent, const QString& errorHint, quint8 alertLevel)
{
    if (!winControl) return;
    if (IsErrorPanel(winControl, paramCode, errorHint)) {
        winControl->setVisible(false);
        return;
    }
    const quint32 colour = errorHint.isEmpty() ? TColors::clWindowText : TColors::clRed;
    // Held for the loop: a page handler reacting to a write may change the
    // page and drop the index.
    const std::shared_ptr<TIndex> index = IndexFor(winControl);
    const auto it = index->ByCode.constFind(paramCode);
    if (it == index->ByCode.cend()) return;
    const quint64 generation = m_indexGeneration;
    for (const TIndex::TEntry& e : *it) {
        if (e.Target == TTarget::Panel) {
            // A panel comes before its contents in walk order, so once it is hidden here the later
            // entries inside it are no longer reachable, as when the walk skips them.
            if (!errorHint.isEmpty() && TIndex::Reachable(e)) e.W->setVisible(false);
        } else if (TIndex::Reachable(e)) {
            WriteValue(e.W, e.Target, e.Tag, destContent, errorHint, colour, alertLevel);
        }
        // The shared pointer keeps the entries alive but not the controls they point to, so after
        // a change no further entry may be touched.
        if (m_indexGeneration != generation) {
            // The page changed under the display: finish by walking it. The
            // writes already done are repeated with the same values.
            WindowValueShowByWalk(winControl, equipmentType, paramCode, destContent, errorHint, alertLevel);
            return;
        }
    }
}

void TPageEngine::WindowValueShowByWalk(QWidget* winControl, quint8 /*equipmentType*/, const QString& paramCode,
                                        const QString& destContent, const QString& errorHint, quint8 alertLevel)
{
    if (winControl) ShowWalk(winControl, paramCode, destContent, errorHint, alertLevel);
}

void TPageEngine::UsualTextClear(QWidget* winControl, bool tabAllClear)
{
    if (winControl) ClearWalk(winControl, tabAllClear);
}

void TPageEngine::ClearKeptValues(QWidget* winControl)
{
    if (winControl) KeptClearWalk(winControl, false);
}

void TPageEngine::ClearAllValues(QWidget* winControl)
{
    if (winControl) KeptClearWalk(winControl, true);
}

// ----------------------------------------------------------------- timers

void TPageEngine::timIntervalClickTimer()
{
    // Stopping makes the repeating timer fire once per request. It has to come before the signal,
    // or a slot that queries at once would be refused as still within the spacing.
    m_timIntervalClick.stop();
    emit spacingEnded();
}

void TPageEngine::timRepeatQueryTimer()
{
    if (!m_host || !m_host->AutoRefreshOn()) return;
    // Restored on leaving the function by any path, so Refreshing() is true only while the host
    // runs the click handler.
    const QScopedValueRollback refreshing(m_refreshing, true);
    if (QWidget* page = m_host->CurrentPage()) m_host->PressQueryButton(page);
}

void TPageEngine::timAlarmFlashTimer()
{
    QWidget* page = m_host ? m_host->CurrentPage() : nullptr;
    if (!page) return;
    // Phase 1 shows and phase 0 hides. Starting from 0, the first tick at 900 ms shows the lamps
    // and the second at 1800 ms hides them.
    m_alarmFlashTag = m_alarmFlashTag == 0 ? 1 : 0;
    AlarmFlashWalk(page, m_alarmFlashTag);
}

void TPageEngine::SetAlarmFlashing(bool on, const QList<QWidget*>& pages)
{
    if (on) {
        m_timAlarmFlash.start();
        return;
    }
    m_timAlarmFlash.stop();
    // A lamp the last tick hid would stay hidden until the next reply.
    for (QWidget* page : pages) AlarmFlashWalk(page, 1);
}

void TPageEngine::AlarmFlashWalk(QWidget* winControl, int phase)
{
    if (winControl) FlashWalk(winControl, phase);
}
