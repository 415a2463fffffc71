#pragma once
// "Edit booster info": the selected booster's identity as its Orbel unit
// reports it (ID code, MAC address, software versions), and its name and
// location address, which the user changes on the server ("*0A").
#include <QDialog>

struct TRequestRecord;

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TBoosterEdits;
class TServerLink;

class TfrmModifyEquipment : public QDialog {
    Q_OBJECT
public:
    // Registers the "0A" reply handler on `link`; a taken edit goes to
    // `edits`. Both outlive the window, which shows centred on `parent`.
    TfrmModifyEquipment(TServerLink& link, TBoosterEdits& edits, QWidget* parent = nullptr);
    ~TfrmModifyEquipment() override;

    void ModifyEquipmentWindowTextDisplay();
    // One identity value: into the field named "edt" + the code; other codes are ignored.
    void ResolveParameter(const QString& ParamCode, const QString& DestContent);
    // The "0A" reply, trimmed, to the request it answers.
    void ServerCdsModifyEquipment(const QString& s, const TRequestRecord& request);
    // Sends the edit for the booster the window opened for; refused once the
    // selection moved to another booster or the tree was loaded again.
    void btnModifyClick();
    // The current booster's code, name and address into the fields; the
    // window is bound to that booster until it closes. Then it is shown:
    // modally, or window-modal without waiting when `modal` is false (tests).
    void ShowForCurrentBooster(bool modal = true);
    // The code of the booster the window is bound to (empty when closed).
    QString BoosterCode() const { return m_boosterCode; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* Panel1 = nullptr;
    QLineEdit* edt0022 = nullptr;
    QLineEdit* edt0137 = nullptr;
    QLineEdit* edt000A = nullptr;
    QLineEdit* edt0030 = nullptr;
    QLineEdit* edtEquipmentName = nullptr;
    QPlainTextEdit* meoInstallAddress = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnClose = nullptr;

    void clearFields();

    TServerLink& m_link;
    TBoosterEdits& m_edits;
    // The booster the window opened for.
    QString m_boosterCode;
    QString m_boosterType;
    QString m_boosterName;
    quint64 m_treeLoads = 0;  // the tree's loads when it opened
};
