#include "mainwindow/MainF.h"

#include "widgets/DialogService.h"
#include "channels/LocalCom.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "channels/ServerMessages.h"

#include <QAction>

void TfrmMain::miIntervalTimeClick()
{
    bool ok = false;
    const QString text = Dialogs().InputBox(QString(), tr("Please input interval time(seconds):"),
                                            QString(), ok);
    if (!ok) return;
    bool number = false;
    const int seconds = text.trimmed().toInt(&number);
    if (!number || seconds <= 2) return;
    m_engine->timRepeatQuery().setInterval(seconds * 1000);
    miIntervalTime->setText(tr("%1 seconds").arg(seconds));
}

void TfrmMain::miSetEquipmentPropertyClick()
{
    // Both never hold the port at once.
    auto* channel = dynamic_cast<TLocalCom*>(LocalChannel());
    if (channel) channel->CloseCom();
    emit addBoosterRequested();
    if (channel) channel->OpenCom(m_localPort);  // the login window's COM box text
}

void TfrmMain::miChangeUserClick()
{
    if (Dialogs().Confirm(QString(), tr("Do you want to quit of the current user and log in again?"),
                          TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    pnSite->hide();
    hide();
    show();  // the show steps again
    emit changeUserRequested();
}

void TfrmMain::lblShowRestartDblClick()
{
    if (++m_showRestartCount > 5) {
        miRestartComputer->setVisible(true);
        m_showRestartCount = 0;
    }
}

void TfrmMain::miRestartComputerClick()
{
    m_link->SendRequest(ServerMessage::RestartServerComputer(), TRequestRecord::For(0x50, 0x50, this));
    miRestartComputer->setVisible(false);
    m_showRestartCount = 0;
}

void TfrmMain::miAlarmFlashClick(bool checked)
{
    m_engine->SetAlarmFlashing(checked, pagePanels());
    if (m_config.FParamIni) {
        try {
            TClientConfig(*m_config.FParamIni).WriteAlarmFlash(checked);
        } catch (const TAppError& e) {
            Dialogs().Error(QString(), e.Message());
        }
    }
}

void TfrmMain::miStyleClick(QAction* item)
{
    const int flag = item->data().toInt();
    m_engine->InterfaceStyle(pagePanels(), flag);
    miStyle1->setChecked(item == miStyle1);
    miStyle2->setChecked(item == miStyle2);
    Public().Settings.StyleFlag = flag;
    if (m_config.FParamIni) {
        try {
            TClientConfig(*m_config.FParamIni).WriteStyleFlag(flag);
        } catch (const TAppError& e) {
            Dialogs().Error(QString(), e.Message());
        }
    }
}
