#pragma once
// The test-parameter panel, shown in place of the page: one code at a time,
// for the installer who needs a parameter no page shows. A typed code of
// four characters loads the value box for it; Query and Set send one object
// of that code through the relay, its reply lands in the value label. It is
// bound to the booster it was opened for.
#include "widgets/BoundBooster.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TRelay;

class TTestParamPanel : public QFrame {
    Q_OBJECT
public:
    TTestParamPanel(TRelay& relay, QWidget* parent);
    ~TTestParamPanel() override;

    // Shows the panel for a booster, with the focus in the code field.
    void Open(const TCurrentBooster& booster);
    const TCurrentBooster& Booster() const { return m_booster.Booster(); }
    // Query and Set follow whether the booster can be asked.
    void SetCommandsEnabled(bool enabled);
    QString Code() const;
    // The reply's value text, with the unit of the code's record beside it.
    void SetValue(const QString& text);

signals:
    // The panel's close button hid it: the page comes back.
    void Closed();
    // A double click on the small label at the right end.
    void ShowRestartDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edtParameterCodeChange(const QString& text);
    void AutoLoadDropDown(const QString& code);
    void btnQueryParamClick();
    void btnSetParamClick();
    void SpeedButton1Click();
    // The code, trimmed, its value cleared; empty after asking for one, or
    // after refusing because the selection has left the panel's booster.
    QString codeOrAsk();
    void clearValue();

    TRelay& m_relay;
    TBoundBooster m_booster;
    QLineEdit* edtParameterCode = nullptr;
    QComboBox* cboSetValue = nullptr;
    QPushButton* btnQueryParam = nullptr;
    QPushButton* btnSetParam = nullptr;
    QLabel* lblQueryValue = nullptr;
    QLabel* lblQueryUnit = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* lblShowRestart = nullptr;
};
