#include "mainwindow/MainF.h"

#include "widgets/DialogService.h"
#include "channels/LocalCom.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "channels/ServerMessages.h"
#include "pages/DevicePage.h"

#include "widgets/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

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

void TfrmMain::buildShortcuts()
{
    // Window actions, not menu items: a hidden item's shortcut does not fire,
    // and these work wherever the focus is in the window.
    auto* refresh = new QAction(QStringLiteral("Refresh Page"), this);
    refresh->setObjectName(QStringLiteral("miRefreshPage"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WindowShortcut);
    connect(refresh, &QAction::triggered, this, &TfrmMain::refreshPageKey);
    addAction(refresh);
    auto* search = new QAction(QStringLiteral("Search Booster"), this);
    search->setObjectName(QStringLiteral("miSearchBoosterKey"));
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    search->setShortcutContext(Qt::WindowShortcut);
    connect(search, &QAction::triggered, this, &TfrmMain::searchBoosterKey);
    addAction(search);
    // The tree's menu shows the key beside its item.
    miSearchSite->setShortcut(search->shortcut());
    miSearchSite->setShortcutContext(Qt::WidgetShortcut);
    miSearchSite->setShortcutVisibleInContextMenu(true);
}

void TfrmMain::refreshPageKey()
{
    if (!PageAreaVisible()) return;
    QWidget* page = PageOfCurrentType();
    auto* query = page && !page->isHidden() ? page->findChild<QPushButton*>(QStringLiteral("btnQuery2")) : nullptr;
    // Disabled while the booster is offline or a query is under way.
    if (query && query->isEnabled()) query->click();
}

void TfrmMain::searchBoosterKey()
{
    if (!Public().Login.RemoteMode || TreeView->isHidden() || !m_tree->PopupMenuState().Search) return;
    m_tree->miSearchSiteClick();
}

QSet<QChar> TfrmMain::windowMnemonics() const
{
    QSet<QChar> taken;
    for (QAction* a : menuBar()->actions())
        if (a->isVisible() && !MnemonicOf(a->text()).isNull()) taken.insert(MnemonicOf(a->text()));
    for (QAbstractButton* b : pnAddBooster->findChildren<QAbstractButton*>())
        if (!MnemonicOf(b->text()).isNull()) taken.insert(MnemonicOf(b->text()));
    return taken;
}

void TfrmMain::assignMnemonics()
{
    QSet<QChar> taken;
    AssignMnemonics(menuBar()->actions(), taken);
    for (QMenu* menu : findChildren<QMenu*>()) KeepMenuMnemonics(menu);
    // The tree's buttons are always there: a page's buttons avoid their letters too.
    AssignMnemonics(pnAddBooster->findChildren<QAbstractButton*>(), taken);
    for (TDevicePage* page : m_typeForms->BuiltPages()) assignPageMnemonics(page);
}

void TfrmMain::assignPageMnemonics(TDevicePage* page)
{
    if (!page->pnParam1()) return;
    QSet<QChar> taken = windowMnemonics();
    // Push buttons only: a check box's text is its parameter's label.
    QList<QAbstractButton*> buttons;
    for (QPushButton* b : page->pnParam1()->findChildren<QPushButton*>()) buttons << b;
    AssignMnemonics(buttons, taken);
}
