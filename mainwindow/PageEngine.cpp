#include "PageEngine.h"
#include <QScopedValueRollback>
#include "PageWalk.h"
#include "ControlName.h"
#include "DialogService.h"
#include "HexText.h"
#include "OrbelError.h"
#include "PublicU.h"
#include "ValueFormat.h"
#include "Widgets.h"
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <algorithm>
#include <functional>

using namespace PageWalk;

TNode PageWalk::NodeOf(QWidget* w)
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

QList<QWidget*> PageWalk::ContentOf(QWidget* w)
{
    QWidget* holder = w;
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) holder = scroll->widget();
    QList<QWidget*> out;
    if (!holder) return out;
    for (QObject* c : holder->children())
        if (c->isWidgetType()) out << static_cast<QWidget*>(c);
    return out;
}

QList<QWidget*> PageWalk::ChildrenOf(QWidget* w)
{
    return qobject_cast<QScrollArea*>(w) ? ContentOf(w) : WalkChildren(w);
}

namespace {

// The control's own visible flag (not its ancestors').
bool OwnVisible(const QWidget* w) { return !w->isHidden(); }

// The name test of the walks: prefix + the code in characters 4 to 7.
QString NameCode(const QString& name) { return name.mid(3, 4); }

QString ComboText(const QComboBox* c) { return c->currentText(); }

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

void SetHint(QWidget* w, const QString& hint)
{
    if (w->toolTip() != hint) w->setToolTip(hint);
}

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
            c->setChecked(content == QLatin1String("1"));
            SetFontColor(w, colour);
            SetHint(w, hint);
        }
        break;
    case TTarget::Shape:
        if (tag < 3) {
            auto* s = static_cast<TShape*>(w);
            s->setVisible(true);
            ColourLamp(s, alertLevel);
        }
        break;
    case TTarget::Panel: break;
    }
}

// The target a leaf's name makes it for a display, and the code it answers.
bool LeafTarget(QWidget* w, TNode node, TTarget& target, QString& code)
{
    const QString name = w->objectName();
    const QStringView prefix = QStringView(name).left(3);
    if (node == TNode::Shape) {
        if (prefix != QLatin1String("shp")) return false;
        target = TTarget::Shape;
    } else if (prefix == QLatin1String("edt") || prefix == QLatin1String("lbl") || prefix == QLatin1String("cbo")) {
        target = TTarget::Text;
    } else if (prefix == QLatin1String("chk")) {
        target = TTarget::Check;
    } else {
        return false;
    }
    code = name.left(7).mid(3);
    return true;
}

bool IsErrorPanel(QWidget* w, const QString& code, const QString& hint)
{
    return !hint.isEmpty() && NodeOf(w) == TNode::Container && w->objectName().size() == code.size() + 2 &&
           w->objectName().startsWith(QLatin1String("pn")) && QStringView(w->objectName()).mid(2) == code;
}

// panelCheck is false for the tabs of a tab container: they are not panels.
void ShowWalk(QWidget* w, const QString& code, const QString& content, const QString& hint, quint8 alertLevel,
              bool panelCheck)
{
    quint32 colour = TColors::clWindowText;
    if (!hint.isEmpty()) {
        if (panelCheck && IsErrorPanel(w, code, hint)) {
            w->setVisible(false);
            return;
        }
        colour = TColors::clRed;
    }
    for (QWidget* c : ChildrenOf(w)) {
        const int tag = Tag(c);
        if (tag == 0) continue;
        const TNode node = NodeOf(c);
        if (!OwnVisible(c) && node != TNode::Shape) continue;
        if (node == TNode::CxPages || node == TNode::Pages) {
            for (QWidget* tab : WalkChildren(c)) ShowWalk(tab, code, content, hint, alertLevel, false);
        } else if (node == TNode::Container || node == TNode::Scroll) {
            ShowWalk(c, code, content, hint, alertLevel, true);
        } else {
            TTarget target;
            QString leafCode;
            if (LeafTarget(c, node, target, leafCode) && leafCode == code)
                WriteValue(c, target, tag, content, hint, colour, alertLevel);
        }
    }
}

void QueryWalk(QWidget* w, QString& dataUnit)
{
    const auto& dict = Public().Dict.lstParamProperty;
    for (QWidget* c : ChildrenOf(w)) {
        if (!OwnVisible(c) || Tag(c) == 0) continue;
        const TNode node = NodeOf(c);
        if (node == TNode::CxPages || node == TNode::Pages) {
            for (QWidget* tab : WalkChildren(c)) QueryWalk(tab, dataUnit);
        } else if (node == TNode::Container || node == TNode::Scroll) {
            QueryWalk(c, dataUnit);
        } else if (node == TNode::Shape || c->objectName().size() == 9) {
            continue;
        } else {
            const QString code = NameCode(c->objectName());
            if (dict.contains(code)) dataUnit += TPageEngine::QueryObject(code);
        }
    }
}

// What a refusal calls a control: its label, else the dictionary's name of
// its parameter for the current type; on a page of many alike edits the
// reason alone does not tell which one it means.
QString FieldName(const QWidget* c, const QString& code)
{
    const QString label = ControlLabel(c);
    if (!label.isEmpty()) return label;
    const TParameterRecord* rec = Public().Dict.Record(code);
    return rec ? rec->NameForType(Public().Booster.OperateEquipmentType) : QString();
}

QString Named(const QString& name, const QString& reason)
{
    return name.isEmpty() ? reason : name + QStringLiteral(": ") + reason;
}

bool SetLeaf(QWidget* c, QString& dataUnit);

// The set walk; false as soon as a value is refused. A value that does not
// convert throws TConvertError naming its field, the control focused.
bool SetWalk(QWidget* w, QString& dataUnit)
{
    for (QWidget* c : ChildrenOf(w)) {
        if (!OwnVisible(c) || Tag(c) == 0) continue;
        const TNode node = NodeOf(c);
        if (node == TNode::CxPages || node == TNode::Pages) {
            for (QWidget* tab : WalkChildren(c))
                if (!SetWalk(tab, dataUnit)) return false;
            continue;
        }
        if (node == TNode::Container || node == TNode::Scroll) {
            if (!SetWalk(c, dataUnit)) return false;
            continue;
        }
        if (!SetLeaf(c, dataUnit)) return false;
    }
    return true;
}

bool SetLeaf(QWidget* c, QString& dataUnit)
{
    const auto& dict = Public().Dict.lstParamProperty;
    const QString code = NameCode(c->objectName());
    try {
        QString value;
        bool taken = false;
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            if (!e->text().isEmpty() && FontColor(e) == TColors::clBlue) {
                value = e->text();
                QString hint;
                bool ok = false;
                const quint8 type = quint8(Public().Booster.OperateEquipmentType.toInt(&ok, 16));
                if (AnalysisParameterHint(Public().Dict.lstParameterHint1, code, type, value, hint)) {
                    e->setFocus();
                    // The dictionary's hints name what they limit; the label says which field.
                    if (!hint.isEmpty()) Dialogs().Information(QString(), Named(ControlLabel(e), hint));
                    return false;
                }
                taken = true;
            }
        } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            if (!ComboText(cb).isEmpty() && FontColor(cb) == TColors::clBlue) {
                value = ComboText(cb);
                taken = true;
            }
        } else if (auto* ch = qobject_cast<QCheckBox*>(c)) {
            if (FontColor(ch) == TColors::clBlue) {
                value = ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
                taken = true;
            }
        }
        if (taken && dict.contains(code)) dataUnit += TPageEngine::SetObject(code, value);
    } catch (const TConvertError& e) {
        c->setFocus();
        throw TConvertError(Named(FieldName(c, code), e.Message()));
    }
    return true;
}

// One control emptied: no text, not checked, a lamp hidden and white.
void ClearLeaf(QWidget* c, TNode node)
{
    if (node == TNode::Shape) {
        auto* s = static_cast<TShape*>(c);
        s->setVisible(false);
        s->SetBrushColor(TColors::clWhite);
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->clear();
        SetFontColor(e, TColors::clWindowText);
    } else if (auto* l = qobject_cast<QLabel*>(c)) {
        l->clear();
        SetFontColor(l, TColors::clWindowText);
    } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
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
    for (QWidget* c : ChildrenOf(w)) {
        const int tag = Tag(c);
        if (!OwnVisible(c) || tag == 0 || tag == 11) continue;
        const TNode node = NodeOf(c);
        if (node == TNode::CxPages || node == TNode::Pages) {
            for (QWidget* tab : WalkChildren(c, tabAllClear)) ClearWalk(tab, tabAllClear);
        } else if (node == TNode::Container || node == TNode::Scroll) {
            ClearWalk(c, tabAllClear);
        } else {
            ClearLeaf(c, node);
        }
    }
}

// The controls the usual clearing keeps (tag 11, and all below a container
// with tag 11), on every tab and hidden or not: a hidden band or tab would
// otherwise show them later.
void KeptClearWalk(QWidget* w, bool kept)
{
    for (QWidget* c : ChildrenOf(w)) {
        const int tag = Tag(c);
        if (tag == 0) continue;
        const bool k = kept || tag == 11;
        const TNode node = NodeOf(c);
        if (node == TNode::CxPages || node == TNode::Pages) {
            for (QWidget* tab : WalkChildren(c, true)) KeptClearWalk(tab, k);
        } else if (node == TNode::Container || node == TNode::Scroll) {
            KeptClearWalk(c, k);
        } else if (k) {
            ClearLeaf(c, node);
        }
    }
}

void FlashWalk(QWidget* w, int phase)
{
    for (QWidget* c : ChildrenOf(w)) {
        if (Tag(c) == 0) continue;
        const TNode node = NodeOf(c);
        if (node == TNode::CxPages || node == TNode::Pages) {
            for (QWidget* tab : WalkChildren(c)) FlashWalk(tab, phase);
        } else if (node == TNode::Container || node == TNode::Scroll) {
            FlashWalk(c, phase);
        } else if (node == TNode::Shape) {
            auto* s = static_cast<TShape*>(c);
            if (s->BrushColor() == TColors::clRed || s->BrushColor() == TColors::clYellow) s->setVisible(phase == 1);
        }
    }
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

TPageEngine::~TPageEngine() { InvalidateIndex(); }

void TPageEngine::InvalidateIndex()
{
    if (m_indexes.isEmpty() && m_watched.isEmpty()) return;
    ++m_indexGeneration;
    m_indexes.clear();
    for (const QPointer<QObject>& o : std::as_const(m_watched)) {
        if (!o) continue;
        o->removeEventFilter(this);
        disconnect(o, nullptr, this, nullptr);
    }
    m_watched.clear();
}

void TPageEngine::WatchForChanges(QWidget* w, bool container)
{
    w->installEventFilter(this);
    w->setProperty("_engineContainer", container);
    connect(w, &QObject::objectNameChanged, this, &TPageEngine::InvalidateIndex);
    m_watched << w;
}

bool TPageEngine::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (static_cast<QChildEvent*>(event)->child()->isWidgetType() &&
            watched->property("_engineContainer").toBool())
            InvalidateIndex();
        break;
    case QEvent::ChildRemoved:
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
    connect(root, &QObject::destroyed, this, &TPageEngine::InvalidateIndex);
    ++m_indexBuilds;
    m_indexes.insert(root, index);
    return index;
}

void TPageEngine::BuildIndex(TIndex& index, QWidget* root)
{
    WatchForChanges(root, true);
    QVector<TIndex::TStep> path;
    // Visits everything below w that any display could reach, whatever is
    // hidden or inactive now.
    std::function<void(QWidget*)> visit = [&](QWidget* w) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            for (QObject* o : scroll->children())
                if (o->isWidgetType()) WatchForChanges(static_cast<QWidget*>(o), true);
            if (scroll->widget()) WatchForChanges(scroll->widget(), true);
        }
        for (QWidget* c : ChildrenOf(w)) {
            const TNode node = NodeOf(c);
            const int tag = Tag(c);
            const bool container = node == TNode::CxPages || node == TNode::Pages || node == TNode::Container ||
                                   node == TNode::Scroll;
            WatchForChanges(c, container);
            if (node == TNode::CxPages || node == TNode::Pages) {
                auto* tabs = static_cast<QTabWidget*>(c);
                for (QObject* o : tabs->children())
                    if (o->isWidgetType()) WatchForChanges(static_cast<QWidget*>(o), true);
                for (int i = 0; i < tabs->count(); ++i) {
                    QWidget* tab = tabs->widget(i);
                    WatchForChanges(tab, true);
                    path.push_back({c, node == TNode::Pages ? tab : nullptr, tag});
                    visit(tab);
                    path.pop_back();
                }
            } else if (node == TNode::Container || node == TNode::Scroll) {
                const QString name = c->objectName();
                if (node == TNode::Container && name.startsWith(QLatin1String("pn")))
                    index.ByCode[name.mid(2)].push_back({c, TTarget::Panel, tag, path});
                path.push_back({c, nullptr, tag});
                visit(c);
                path.pop_back();
            } else {
                TTarget target;
                QString code;
                if (LeafTarget(c, node, target, code)) index.ByCode[code].push_back({c, target, tag, path});
            }
        }
    };
    visit(root);
}

// ------------------------------------------------------------------ walks

QString TPageEngine::QueryObject(const QString& code)
{
    static const QString zeros(110, QLatin1Char('0'));
    const TParameterRecord* rec = Public().Dict.Record(code);
    if (!rec) return QString();
    return HexText::Byte(quint8(rec->Len)) + code.mid(2, 2) + code.left(2) +
           zeros.left(std::max(0, (rec->Len - 3) * 2));
}

QString TPageEngine::SetObject(const QString& code, const QString& value)
{
    const TParameterRecord* rec = Public().Dict.Record(code);
    if (!rec) return QString();
    return HexText::Byte(quint8(rec->Len)) + code.mid(2, 2) + code.left(2) + FromNormalToASC(*rec, code, value);
}

QString TPageEngine::QueryParameterSum(QWidget* winControl)
{
    QString dataUnit;
    if (winControl) QueryWalk(winControl, dataUnit);
    return dataUnit;
}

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

void TPageEngine::OperateSetParameter(QWidget* pnParam1)
{
    if (!pnParam1) return;
    if (m_timIntervalClick.isActive()) {
        if (m_host) m_host->RequestRefusedBySpacing();
        return;
    }
    QString dataUnit;
    bool accepted = false;
    try {
        accepted = SetWalk(pnParam1, dataUnit);
    } catch (const TAppError& e) {
        // A typed text that does not convert: shown, nothing sent.
        Dialogs().Error(QString(), e.Message());
        return;
    }
    if (accepted) {
        if (!dataUnit.isEmpty()) {
            if (m_host) m_host->SendDataToAdd(QStringLiteral("03"), dataUnit);
            m_timIntervalClick.start();
        } else {
            Dialogs().Information(QString(), QStringLiteral("Please input set parameters."));
        }
    }
    if (Public().Login.RemoteMode && m_host) m_host->RestartKeepConnect();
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
            if (!errorHint.isEmpty() && TIndex::Reachable(e)) e.W->setVisible(false);
        } else if (TIndex::Reachable(e)) {
            WriteValue(e.W, e.Target, e.Tag, destContent, errorHint, colour, alertLevel);
        }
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
    if (winControl) ShowWalk(winControl, paramCode, destContent, errorHint, alertLevel, true);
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

void TPageEngine::timIntervalClickTimer() { m_timIntervalClick.stop(); }

void TPageEngine::timRepeatQueryTimer()
{
    if (!m_host || !m_host->AutoRefreshOn()) return;
    const QScopedValueRollback refreshing(m_refreshing, true);
    if (QWidget* page = m_host->CurrentPage()) m_host->PressQueryButton(page);
}

void TPageEngine::timAlarmFlashTimer()
{
    QWidget* page = m_host ? m_host->CurrentPage() : nullptr;
    if (!page) return;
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
