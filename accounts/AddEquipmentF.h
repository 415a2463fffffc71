#pragma once
// The add-booster window: talks straight to one Orbel unit over a serial port
// of its own, reads and writes the unit's network properties and, in remote
// mode, registers the booster carrying the unit for the logged-in user ("*08").
// In local mode it is the "Orbel Property" window on the login window's port,
// with only the property part shown.
#include "channels/Comm.h"
#include "channels/FrameAssembler.h"
#include "channels/PendingRequests.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TClientConfigState;
class TComComboBox;
class TEquipmentTree;
class TServerLink;

class TfrmAddEquipment : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 359;
    static constexpr int RemoteHeight = 462;
    static constexpr int LocalHeight = 280;

    // The fixed property query (unescaped hex text, 159 bytes): a wildcard
    // site, so any unit answers with its own site number.
    static const QString QueryFrame;

    // Registers the "08" reply handler on the link. The tree is where an
    // added booster appears; the config holds "BaudRate" and "ExtraComPorts".
    TfrmAddEquipment(TServerLink& link, TEquipmentTree* tree, const TClientConfigState& config,
                     QWidget* parent = nullptr);
    ~TfrmAddEquipment() override;

    // The login window's server address and COM box texts.
    std::function<QString()> LoginServerAddress;
    std::function<QString()> LoginComText;

    // The "08" reply to the request it answers.
    void ServerCdsAddEquipment(const QString& s, const TRequestRecord& request);
    void Comm1ReceiveData(const QByteArray& chunk);
    // Checks and applies one reply frame (escaped hex text).
    void ComQueryData(const QString& frame);
    void ClearTextValue();

    void cboComChange();
    void btnQueryClick();
    void btnSetClick();
    void btnGetMacClick();
    void btnAddClick();
    void chkAutoIpClick();

    TComm& Comm() { return Comm1; }
    QString SiteNum() const { return m_siteNum; }
    // White MAC field: written to the unit at the next Apply.
    bool MacMarkedForWriting() const { return m_macWrite; }

    // The unit's MAC address as the last reply showed it.
    QString MacAddress() const;
    // Picks a listed port as the user would and talks to the unit on it.
    void PickPort(const QString& name);
    // The name and install address the booster is registered with.
    void SetBoosterDetails(const QString& name, const QString& installAddress);

protected:
    void showEvent(QShowEvent* event) override;
    // Closing (also by Escape) empties the window and lets go of the port.
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormShow();
    // Opens the port by its name as it is, with the baud rate of the setting,
    // and queries the unit when it opened.
    void OpenPort(const QString& name);
    // The remote use needs a picked port before it talks to the unit.
    bool PortChosen();
    void SetAutoIp(bool ticked);
    void SetMacWrite(bool write);
    void SetServerMode(bool domain);
    // A whole frame (hex text), escaped and written to the port.
    void WriteFrame(const QString& frame);
    void ApplyObject(const QString& code, const QString& value);
    // The body of the set frame; throws TConvertError for a field that does
    // not convert.
    QString SetBody();

    TComComboBox* cboCom = nullptr;
    QLabel* lblCom = nullptr;
    QFrame* Panel2 = nullptr;
    QRadioButton* rdoIp = nullptr;
    QRadioButton* rdoDomainName = nullptr;
    QLabel* lblServerIp = nullptr;
    QComboBox* cboServerIp = nullptr;
    QLabel* lblServerPort = nullptr;
    QComboBox* cboServerPort = nullptr;
    QCheckBox* chkAutoIp = nullptr;
    QFrame* Panel3 = nullptr;
    QLineEdit* edtEquipmentIp = nullptr;
    QLineEdit* edtSubnetMask = nullptr;
    QLineEdit* edtDefaultGateway = nullptr;
    QLineEdit* edtMacAddress = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* btnGetMac = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnSet = nullptr;
    QFrame* pnRegister = nullptr;
    QLineEdit* edtEquipmentCode = nullptr;
    QLineEdit* edtEquipmentName = nullptr;
    QPlainTextEdit* meoInstallAddress = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnClose = nullptr;
    // Close sits under the register part, or beside Refresh and Apply when
    // only the property part shows (its window keeps its height).
    QHBoxLayout* m_propertyButtons = nullptr;
    QHBoxLayout* m_closeRow = nullptr;
    void placeClose(bool remote);
    TServerLink& m_link;
    TEquipmentTree* m_tree;
    const TClientConfigState& m_config;
    TComm Comm1;
    TFrameAssembler m_assembler;
    QString m_siteNum;
    QString m_serverIp;
    QString m_domainName;
    bool m_macWrite = false;
};
