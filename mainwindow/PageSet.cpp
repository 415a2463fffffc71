// The page's sets: which controls give a value, the range and fit rules a
// value must pass, and the data unit that goes out.
#include "mainwindow/PageEngine.h"
#include "pages/PageWalk.h"
#include "pages/ControlName.h"
#include "widgets/DialogService.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include "widgets/Widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>

using namespace PageWalk;

namespace {

// What a refusal calls a control: its label, else the dictionary's name of
// its parameter for the current type; on a page of many alike edits the
// reason alone does not tell which one it means.
QString FieldName(const QWidget* c, const QString& code)
{
    const QString label = c ? ControlLabel(c) : QString();
    if (!label.isEmpty()) return label;
    const TParameterRecord* rec = Public().Dict.Record(code);
    return rec ? rec->NameForType(Public().Booster.OperateEquipmentType) : QString();
}

QString Named(const QString& name, const QString& reason)
{
    //: a control's name, then why its value is refused
    return name.isEmpty() ? reason : TPageEngine::tr("%1: %2").arg(name, reason);
}

// The dictionary's range rule for a typed value: true when refused, with
// its hint (which may be empty).
bool RangeRefused(const QString& code, const QString& value, QString& hint)
{
    bool ok = false;
    const quint8 type = quint8(Public().Booster.OperateEquipmentType.toInt(&ok, 16));
    return AnalysisParameterHint(Public().Dict.lstParameterHint1, code, type, value, hint);
}

// The value a page's own set takes from a control: a blue edit or combo
// with a text, a blue check box.
bool BlueValue(QWidget* c, QString& value)
{
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        value = e->text();
        return !value.isEmpty() && FontColor(e) == TColors::clBlue;
    }
    if (auto* cb = qobject_cast<QComboBox*>(c)) {
        value = cb->currentText();
        return !value.isEmpty() && FontColor(cb) == TColors::clBlue;
    }
    if (auto* ch = qobject_cast<QCheckBox*>(c)) {
        value = ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return FontColor(ch) == TColors::clBlue;
    }
    return false;
}

// Why a set refuses one value, if it does.
enum class TRefusal { None, Range, Convert, Value };
struct TSetComposed {
    QString DataUnit;
    TRefusal Refusal = TRefusal::None;
    QString Reason;  // the refusal's reason, its field not named yet
    QWidget* Control = nullptr;
    QString Code;
};

QString ValueMisfit(const QWidget* c, const QString& value);

// The set walk: the value `valueOf` gives each control (false: none) under
// the range rule, converted; with `fit`, a value the control could not show
// is refused too. Stops at the first value refused. Codes the dictionary
// lacks are left out.
TSetComposed ComposeSet(QWidget* w, TFilters filter, bool fit, const std::function<bool(const TControl&, QString&)>& valueOf)
{
    TSetComposed out;
    const auto& dict = Public().Dict.lstParamProperty;
    ForEachControl(w, filter, [&](const TControl& c) {
        QString value;
        if (!dict.contains(c.Code) || !valueOf(c, value)) return TVisit::Continue;
        QString hint;
        try {
            // The range rule reads the value as a number too: a text that is
            // none is refused as one that does not convert.
            if (const QString misfit = fit ? ValueMisfit(c.Widget, value) : QString(); !misfit.isEmpty()) {
                out.Refusal = TRefusal::Value;
                out.Reason = misfit;
            } else if (qobject_cast<QLineEdit*>(c.Widget) && RangeRefused(c.Code, value, hint)) {
                out.Refusal = TRefusal::Range;
                out.Reason = hint;
            } else {
                out.DataUnit += TPageEngine::SetObject(c.Code, value);
                return TVisit::Continue;
            }
        } catch (const TAppError& e) {
            out.Refusal = TRefusal::Convert;
            out.Reason = e.Message();
        }
        out.Control = c.Widget;
        out.Code = c.Code;
        return TVisit::Stop;
    });
    return out;
}

// A value a control cannot show as it is: a combo's text that is none of
// its items, a check box's other than 0 or 1.
QString ValueMisfit(const QWidget* c, const QString& value)
{
    if (auto* cb = qobject_cast<const QComboBox*>(c); cb && cb->findText(value) < 0)
        return TPageEngine::tr("\"%1\" is not one of its choices").arg(value);
    if (qobject_cast<const QCheckBox*>(c) && value != QLatin1String("0") && value != QLatin1String("1"))
        return TPageEngine::tr("a check box takes 0 or 1");
    return QString();
}

}  // namespace

QString TPageEngine::SetObject(const QString& code, const QString& value)
{
    const TParameterRecord* rec = Public().Dict.Record(code);
    if (!rec) return QString();
    return HexText::Byte(quint8(rec->Len)) + code.mid(2, 2) + code.left(2) +
           FromNormalToASC(Public().Dict, *rec, code, value);
}

void TPageEngine::OperateSetParameter(QWidget* pnParam1)
{
    if (!pnParam1) return;
    if (m_timIntervalClick.isActive()) {
        if (m_host) m_host->RequestRefusedBySpacing();
        return;
    }
    const TSetComposed set = ComposeSet(pnParam1, TFilter::Shown, false, [](const TControl& c, QString& value) {
        return BlueValue(c.Widget, value);
    });
    switch (set.Refusal) {
    case TRefusal::Range:
        set.Control->setFocus();
        // The dictionary's hints name what they limit; the label says which field.
        if (!set.Reason.isEmpty()) Dialogs().Information(QString(), Named(ControlLabel(set.Control), set.Reason));
        break;
    case TRefusal::Convert:
        set.Control->setFocus();
        Dialogs().Error(QString(), Named(FieldName(set.Control, set.Code), set.Reason));
        return;
    default:
        if (!set.DataUnit.isEmpty()) {
            if (m_host) m_host->SendDataToAdd(QStringLiteral("03"), set.DataUnit);
            m_timIntervalClick.start();
        } else {
            Dialogs().Information(QString(), tr("Please input set parameters."));
        }
    }
    if (Public().Login.RemoteMode && m_host) m_host->RestartKeepConnect();
}

TPageEngine::TSetOutcome TPageEngine::SetValues(QWidget* pnParam1, const QHash<QString, QString>& values)
{
    TSetOutcome out;
    if (!pnParam1) return out;
    if (m_timIntervalClick.isActive()) {
        out.Refusal = tr("Busy, try again in a moment");
        return out;
    }
    if (values.isEmpty()) {
        out.Refusal = tr("Please input set parameters.");
        return out;
    }
    // Each code once, through the first control that sets it, in the
    // order of the page's own set.
    QSet<QString> taken;
    const TSetComposed set =
        ComposeSet(pnParam1, TFilter::Shown | TFilter::SettableOnly, true, [&](const TControl& c, QString& value) {
            const auto it = values.constFind(c.Code);
            if (it == values.cend() || taken.contains(c.Code)) return false;
            taken.insert(c.Code);
            value = *it;
            return true;
        });
    if (set.Refusal != TRefusal::None) {
        out.Code = set.Code;
        out.Refusal = Named(FieldName(set.Control, set.Code),
                            set.Reason.isEmpty() ? tr("\"%1\" is outside its range").arg(values.value(set.Code))
                                                 : set.Reason);
        return out;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (taken.contains(it.key())) continue;
        out.Code = it.key();
        out.Refusal = Named(FieldName(nullptr, it.key()), tr("the page cannot set it"));
        return out;
    }
    if (m_host) m_host->SendDataToAdd(QStringLiteral("03"), set.DataUnit);
    m_timIntervalClick.start();
    if (Public().Login.RemoteMode && m_host) m_host->RestartKeepConnect();
    out.Sent = true;
    return out;
}
