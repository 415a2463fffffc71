// The login window's local mode: the COM box and its port list, and the
// serial channel it opens on the chosen port.
#include "accounts/LoginF.h"

#include "store/ClientConfig.h"
#include "widgets/DialogService.h"
#include "channels/LocalCom.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <utility>

void TComComboBox::showPopup()
{
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
}

void TComComboBox::keyPressEvent(QKeyEvent* event)
{
    // Typed characters are discarded; the space bar and keys without text
    // still open the list and move in it.
    if (event->key() != Qt::Key_Space && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

QStringList TfrmLogin::ComPorts() const
{
    TIniFile* ini = m_config.FParamIni.get();
    return GetComPortList(ini ? TClientConfig(*ini).ExtraComPorts() : QString());
}

void TfrmLogin::fillComBox(const QStringList& ports)
{
    cboCom->clear();
    cboCom->addItems(ports);
    cboCom->addItem(QStringLiteral("Close"));
    // Device paths of pseudo-terminals are long: the list is as wide as its
    // longest path, and each path is its item's tooltip too.
    int widest = 0;
    const QFontMetrics metrics(cboCom->view()->font());
    for (int i = 0; i < ports.size(); ++i) {
        cboCom->setItemData(i, ports[i], Qt::ToolTipRole);
        widest = qMax(widest, metrics.horizontalAdvance(ports[i]));
    }
    const int frame = 2 * cboCom->view()->frameWidth() + cboCom->view()->verticalScrollBar()->sizeHint().width();
    // Item padding of the style, beside the text.
    cboCom->view()->setMinimumWidth(qMax(cboCom->width(), widest + frame + 4 * metrics.averageCharWidth()));
}

void TfrmLogin::cboComDropDown()
{
    const QString current = cboCom->currentText();
    fillComBox(ComPorts());
    cboCom->setCurrentIndex(current.isEmpty() ? -1 : cboCom->findText(current));
}

void TfrmLogin::LocalLogin()
{
    m_link.timTryConnect.stop();  // a pending reconnect would reopen the link
    m_link.Close();
    if (cboCom->currentText().isEmpty()) {
        Dialogs().Information(QString(), tr("Please select a serial port."));
        cboCom->setFocus();
        return;
    }
    if (!m_localCom) {
        try {
            Public().Dict.Load(m_dmNet.qryLocal());
        } catch (const TAppError& e) {
            Dialogs().Error(QString(), e.Message());
        }
        m_localCom = std::make_unique<TLocalCom>();
        connect(m_localCom.get(), &TLocalBase::opened, this, &TfrmLogin::OnChannelOpen);
        emit localChannelMade(m_localCom.get());
        if (m_localComSetup) m_localComSetup(*m_localCom);
    }
    lblLoadHint->setText(tr("Please wait,login loading data..."));
    // The login goes on when the channel says the port is open, after the
    // unit settled; the buttons wait for it.
    m_localLoginPending = true;
    btnLogin->setEnabled(false);
    btnExit->setEnabled(false);
    // The port this login opens: the box may change while the unit settles.
    m_localLoginPort = cboCom->currentText();
    m_localCom->OpenCom(m_localLoginPort);
    SaveShownLogoPosition();
}

void TfrmLogin::OnChannelOpen(quint8 returnFlag)
{
    lblLoadHint->clear();
    // The main window reopening the port later raises this event too.
    const bool login = std::exchange(m_localLoginPending, false);
    if (login) {
        btnLogin->setEnabled(true);
        btnExit->setEnabled(true);
    }
    if (returnFlag == 0) {
        accept();
        const QString com = login ? m_localLoginPort : cboCom->currentText();
        WriteSetting([&](const TClientConfig& c) { c.WriteComName(com); });
        if (login) emit loginSucceeded(false);
    } else if (returnFlag == 1) {
        Dialogs().Error(QString(), tr("Open Com Fail"));
    }
}
