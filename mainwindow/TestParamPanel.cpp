#include "mainwindow/TestParamPanel.h"
#include "protocol/DataType.h"
#include "widgets/DialogService.h"
#include "protocol/OrbelError.h"
#include "mainwindow/PageEngine.h"
#include "protocol/PublicU.h"
#include "mainwindow/Relay.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TTestParamPanel::TTestParamPanel(TRelay& relay, QWidget* parent) : QFrame(parent), m_relay(relay)
{
    setObjectName(QStringLiteral("pnParam2"));
    auto* test = new QHBoxLayout(this);
    // Each field is known by its label's text, to a screen reader too.
    auto label = [&](const QString& text, QWidget* field, const QString& name) {
        auto* l = new QLabel(text, this);
        l->setBuddy(field);
        field->setAccessibleName(name);
        test->addWidget(l);
        test->addWidget(field);
    };
    edtParameterCode = new QLineEdit(this);
    edtParameterCode->setObjectName(QStringLiteral("edtParameterCode"));
    label(tr("Parameter Code 0x"), edtParameterCode, tr("Parameter Code"));
    connect(edtParameterCode, &QLineEdit::textChanged, this, &TTestParamPanel::edtParameterCodeChange);
    connect(edtParameterCode, &QLineEdit::returnPressed, this, &TTestParamPanel::btnQueryParamClick);
    cboSetValue = new QComboBox(this);
    cboSetValue->setObjectName(QStringLiteral("cboSetValue"));
    cboSetValue->setEditable(true);
    cboSetValue->setFixedHeight(24);
    cboSetValue->setEnabled(false);
    label(tr("Set Value"), cboSetValue, tr("Set Value"));
    btnQueryParam = new QPushButton(tr("Query"), this);
    btnQueryParam->setObjectName(QStringLiteral("btnQueryParam"));
    btnQueryParam->setEnabled(false);
    btnSetParam = new QPushButton(tr("Set"), this);
    btnSetParam->setObjectName(QStringLiteral("btnSetParam"));
    btnSetParam->setEnabled(false);
    connect(btnQueryParam, &QPushButton::clicked, this, &TTestParamPanel::btnQueryParamClick);
    connect(btnSetParam, &QPushButton::clicked, this, &TTestParamPanel::btnSetParamClick);
    test->addWidget(btnQueryParam);
    test->addWidget(btnSetParam);
    lblQueryValue = new QLabel(this);
    lblQueryValue->setObjectName(QStringLiteral("lblQueryValue"));
    label(tr("Value:"), lblQueryValue, tr("Value"));
    // The unit of the value shown (dB, dBm, ...): a bare number is not
    // enough to read a test value by.
    lblQueryUnit = new QLabel(this);
    lblQueryUnit->setObjectName(QStringLiteral("lblQueryUnit"));
    test->addWidget(lblQueryUnit, 1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("X"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolTip(tr("Close the test panel"));
    SpeedButton1->setAccessibleName(tr("Close the test panel"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TTestParamPanel::SpeedButton1Click);
    test->addWidget(SpeedButton1);
    lblShowRestart = new QLabel(this);
    lblShowRestart->setObjectName(QStringLiteral("lblShowRestart"));
    lblShowRestart->setFixedSize(19, 18);
    lblShowRestart->installEventFilter(this);
    test->addWidget(lblShowRestart, 0, Qt::AlignTop);
    hide();
}

// The label is a child and is deleted only by the base class, after this body; the filter comes
// off while the panel is still whole.
TTestParamPanel::~TTestParamPanel() { lblShowRestart->removeEventFilter(this); }

void TTestParamPanel::Open(const TCurrentBooster& booster)
{
    m_booster.Bind(booster);
    show();
    edtParameterCode->setFocus();
}

// Query is switched only here, while Set is also switched by AutoLoadDropDown whenever a
// four-character code is entered.
void TTestParamPanel::SetCommandsEnabled(bool enabled)
{
    btnQueryParam->setEnabled(enabled);
    btnSetParam->setEnabled(enabled);
}

QString TTestParamPanel::Code() const { return edtParameterCode->text(); }

void TTestParamPanel::SetValue(const QString& text)
{
    lblQueryValue->setText(text);
    // The unit belongs to the code in the field at the time of the call. An unknown code empties
    // the unit, so one from an earlier value cannot remain beside the new number.
    const TParameterRecord* rec = Public().Dict.Record(Code().trimmed());
    lblQueryUnit->setText(rec ? Public().Dict.GetUnit(rec->UnitCode) : QString());
}

bool TTestParamPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblShowRestart && event->type() == QEvent::MouseButtonDblClick) {
        emit ShowRestartDoubleClicked();
        // True ends the handling of the double click here; other events go on to the base class.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TTestParamPanel::edtParameterCodeChange(const QString& text)
{
    // Typing "0A1" changes nothing; the fourth character, as in "0A12", clears the old value and
    // loads the choices. A fifth leaves both as they are.
    if (text.length() != 4) return;
    clearValue();
    AutoLoadDropDown(text);
}

// Starts from an empty, disabled free-text box, so each early return below leaves a defined state
// and no choices of the previous code.
void TTestParamPanel::AutoLoadDropDown(const QString& code)
{
    cboSetValue->clear();
    cboSetValue->setEditable(true);
    cboSetValue->setFixedHeight(24);
    cboSetValue->setEnabled(false);
    btnSetParam->setEnabled(false);
    const TParameterRecord* rec = Public().Dict.Record(code);
    // For an unknown code, or one that cannot be set, the value box and Set stay disabled.
    if (!rec || !rec->CanSet) return;
    cboSetValue->setEnabled(true);
    btnSetParam->setEnabled(true);
    QStringList items;
    const auto type = rec->DataType;
    // Enumeration names come from the dictionary by code, while other types take their states, if
    // they have some, from the data type's row.
    if (type == TDataType::Enumeration) {
        for (const TEnumEntry& e : Public().Dict.Enumeration(code)) items << e.Name.trimmed();
    } else if (const TDataTypeRow* row = FindDataType(type)) {
        // The state types offer their states as a set takes them.
        for (const TStateText& state : row->States) items << state.Entered.toString();
    }
    // No fixed choices: the box stays editable and the user types the value.
    if (items.isEmpty()) return;
    cboSetValue->setEditable(false);
    cboSetValue->addItems(items);
    cboSetValue->setMaxVisibleItems(int(items.size()));
    // Nothing is preselected, so the current text is empty and Set asks for a value instead of
    // sending the first choice unasked.
    cboSetValue->setCurrentIndex(-1);
}

void TTestParamPanel::clearValue()
{
    lblQueryValue->clear();
    lblQueryUnit->clear();
}

QString TTestParamPanel::codeOrAsk()
{
    clearValue();
    // Opened before a unit answered on the port: the first one it acts on is its booster.
    if (m_booster.Booster().OperateEquipmentCode.isEmpty()) m_booster.Bind(Public().Booster);
    if (!m_booster.MayAct()) return QString();
    const QString code = edtParameterCode->text().trimmed();
    if (code.isEmpty()) {
        Dialogs().Information(QString(), tr("Please input parameter code."));
        edtParameterCode->setFocus();
    }
    return code;
}

void TTestParamPanel::btnQueryParamClick()
{
    const QString code = codeOrAsk();
    if (code.isEmpty()) return;
    if (!Public().Dict.lstParamProperty.contains(code)) {
        Dialogs().Information(QString(), tr("Invalid parameter code."));
        edtParameterCode->setFocus();
        return;
    }
    // Straight to the relay: no request spacing, no keep-alive restart.
    m_relay.SendDataToAdd(QStringLiteral("02"), TPageEngine::QueryObject(code), m_booster.Booster());
}

void TTestParamPanel::btnSetParamClick()
{
    const QString code = codeOrAsk();
    if (code.isEmpty()) return;
    const QString value = cboSetValue->currentText();
    if (value.isEmpty()) {
        Dialogs().Information(QString(), tr("Please input set parameter."));
        cboSetValue->setFocus();
        return;
    }
    if (!Public().Dict.lstParamProperty.contains(code)) return;
    QString object;
    try {
        object = TPageEngine::SetObject(code, value);
    } catch (const TAppError& e) {
        // A value the code's type cannot carry: shown, nothing sent.
        Dialogs().Error(QString(), e.Message());
        cboSetValue->setFocus();
        return;
    }
    m_relay.SendDataToAdd(QStringLiteral("03"), object, m_booster.Booster());
}

void TTestParamPanel::SpeedButton1Click()
{
    // Hidden before the signal, so receivers of Closed find the panel already gone from view. The
    // code and value stay in their fields for the next Open.
    hide();
    emit Closed();
}
