#include "mainwindow/MainF.h"

#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "mainwindow/SettingsTransfer.h"
#include "mainwindow/TestParamPanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateTime>
#include <QFrame>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void TfrmMain::miTestParameterClick()
{
    pnParam1->hide();
    m_testPanel->Open(Public().Booster);
    // Its booster's values are its own while it shows; its query goes out
    // with the trimmed code, and its reply is matched the same way.
    m_relay->JoinSinks({TSinkOrder::TestPanel, m_testPanel->Booster().OperateEquipmentCode, m_testPanel,
                        [this](const TCommPackInfo& item) {
                            if (!TestPanelVisible()) return false;
                            if (item.ParamCode == m_testPanel->Code().trimmed())
                                m_testPanel->SetValue(item.DestContent + QStringLiteral("  ") + item.ErrorHint);
                            return true;
                        }});
}

QList<QWidget*> TfrmMain::pagePanels() const
{
    QList<QWidget*> panels;
    for (TDevicePage* page : m_typeForms->BuiltPages())
        if (page->pnParam1() && !panels.contains(page->pnParam1())) panels << page->pnParam1();
    return panels;
}

void TfrmMain::mountPage(TDevicePage* page)
{
    QWidget* p = page->pnParam1();
    if (!p) return;
    p->hide();
    if (p->parentWidget() != pnPages) {
        p->setParent(pnPages);
        // The page takes the whole area, so its scroll box grows with the window.
        static_cast<QBoxLayout*>(pnPages->layout())->addWidget(p, 1);
        m_settings->AddPageButtons(page);
        assignPageMnemonics(page);
    }
}

void TfrmMain::mountPages()
{
    // Pages are built when a type first asks for one; each is mounted and
    // styled as it comes.
    const QFont pageFont = pnParam1->font();
    m_typeForms->Prepare(&pageFont, [this](TDevicePage* page) {
        mountPage(page);
        if (page->pnParam1()) m_engine->InterfaceStyle({page->pnParam1()}, Public().Settings.StyleFlag);
    });
    for (TDevicePage* page : m_typeForms->BuiltPages()) mountPage(page);
    m_engine->InterfaceStyle(pagePanels(), Public().Settings.StyleFlag);
}

TDevicePage* TfrmMain::PageOf(const QString& equipmentType) const { return m_typeForms->PageOfType(equipmentType); }

QString TfrmMain::typeName(const QString& type) const
{
    quint8 alert = 0;
    try {
        return FromAscToNormal(Public().Dict, QStringLiteral("0003"), type, TDataType::EquipmentType,
                               QStringLiteral("00"), alert);
    } catch (const TAppError&) {
        return QString();
    }
}

void TfrmMain::setHeader(const QString& type, const QString& tail)
{
    lblEquipmenAddress->setText(tr("   Type: %1").arg(typeName(type)) + tail);
}

void TfrmMain::setSearchingHeader()
{
    m_dataState.Clear();
    lblEquipmenAddress->setText(tr("Searching for the Orbel unit on %1…").arg(m_localPort));
}

void TfrmMain::pageReplied(const QString& flag)
{
    if (PageAreaVisible() && PageOfCurrentType()) m_dataState.Reply(flag, m_relay->Clock().time());
}

void TfrmMain::hideAllPages()
{
    for (TDevicePage* page : m_typeForms->BuiltPages())
        if (page->pnParam1()) page->pnParam1()->hide();
}

void TfrmMain::setPageButtons(TDevicePage* page, bool enabled)
{
    if (!page) return;
    for (const char* name : {"btnQuery2", "btnSet2", "btnSaveSettings", "btnCompareSettings", "btnApplySettings"})
        if (QWidget* b = page->Find(QString::fromLatin1(name))) b->setEnabled(enabled);
}

void TfrmMain::takePageFor(TDevicePage* page, const QString& equipmentCode)
{
    QWidget* p = page->pnParam1();
    const auto it = m_pageBooster.constFind(p);
    if (it != m_pageBooster.cend() && *it == equipmentCode) return;
    // Another booster's values: the ones every refresh keeps (tag 11) go too.
    m_engine->ClearKeptValues(p);
    m_pageBooster.insert(p, equipmentCode);
}

TDevicePage* TfrmMain::showPage(const QString& type, bool online, const QString& equipmentCode)
{
    TDevicePage* page = PageOf(type);
    if (!page || !page->pnParam1()) return nullptr;
    takePageFor(page, equipmentCode);
    page->pnParam1()->show();
    // The page area is every page's: the last page's scroll position is not this one's.
    QList<QScrollArea*> areas = page->pnParam1()->findChildren<QScrollArea*>();
    areas.prepend(sbPages);
    for (QScrollArea* area : std::as_const(areas)) {
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
    m_engine->UsualTextClear(page->pnParam1(), false);
    setPageButtons(page, online);
    return page;
}

void TfrmMain::restartRepeatQuery(bool online)
{
    m_engine->timRepeatQuery().stop();
    if (online) m_engine->timRepeatQuery().start();
}

void TfrmMain::BoosterSelected(const TBoosterSelection& booster)
{
    try {
        pnSite->show();
        setHeader(booster.Type, tr("   Name: %1   Address: %2").arg(booster.Name, booster.Address));
        hideAllPages();
        m_dataState.Clear();
        TDevicePage* page = showPage(booster.Type, booster.Online, booster.Code);
        m_heldSelectionQuery.clear();
        if (!booster.Online) {
            // Already offline: nothing it sent before it went is shown as
            // its values now, as when it goes offline while shown.
            if (page) m_engine->ClearAllValues(page->pnParam1());
            m_dataState.Offline(offlineSince(booster.Code));
            m_testPanel->SetCommandsEnabled(false);
            restartRepeatQuery(false);
            return;
        }
        const TCacheReplay replay = m_relay->ReplayCache(booster.Code);
        if (replay.Entries > 0) m_dataState.Replayed(replay.Arrived.time());
        // Cached alarm reports alone leave the page nearly empty: only a
        // cached query reply spares the query.
        if (!replay.QueryReply && PageAreaVisible() && page) queryShownPage(page, booster.Code);
        m_testPanel->SetCommandsEnabled(booster.Online);
        restartRepeatQuery(booster.Online);
    } catch (...) {
        // A selection that fails leaves the window as it is.
    }
}

void TfrmMain::queryShownPage(TDevicePage* page, const QString& equipmentCode)
{
    // Within the request spacing the query would be dropped and the page
    // left empty until the next refresh: it waits for the end of the
    // spacing instead.
    if (m_engine->timIntervalClick().isActive()) {
        m_heldSelectionQuery = equipmentCode;
        m_dataState.Sent(QStringLiteral("02"), 1);
    } else {
        PressQueryButton(page->pnParam1());
    }
}

QTime TfrmMain::offlineSince(const QString& equipmentCode) const
{
    return m_offlineSince ? m_offlineSince(equipmentCode) : QTime();
}

void TfrmMain::CurrentBoosterState(const QString& type, bool online, bool query)
{
    // A type that selects no page leaves every page hidden.
    hideAllPages();
    TDevicePage* page = PageOf(type);
    if (page && !page->pnParam1()) page = nullptr;
    if (page) {
        takePageFor(page, Public().Booster.OperateEquipmentCode);
        page->pnParam1()->show();
        if (online && m_dataState.IsOffline()) m_dataState.Clear();
        if (query) {
            const QScopedValueRollback automatic(m_automaticPress, true);
            m_engine->OperateQueryParameter(page->pnParam1());
        } else if (!online) {
            // Nothing on the page is the booster's any more, not even what
            // every refresh keeps; the header says since when.
            m_engine->ClearAllValues(page->pnParam1());
            m_dataState.Offline(m_relay->Clock().time());
        }
        setPageButtons(page, online);
    }
    m_testPanel->SetCommandsEnabled(online);
    const auto& b = Public().Booster;
    setHeader(type, tr("   Name: %1   Address: %2").arg(b.OperateEquipmentName, b.OperateInstallAddress));
    restartRepeatQuery(online && page);
}

void TfrmMain::HideSite()
{
    pnSite->hide();
    m_heldSelectionQuery.clear();
    m_dataState.Clear();
}

void TfrmMain::OnShowEquipmentWin(const QString& equipmentType, const QString& equipmentCode)
{
    m_dataState.Clear();
    // "00": the unit went away and discovery runs again.
    if (equipmentType == QLatin1String("00") && equipmentCode.isEmpty() && !Public().Login.RemoteMode)
        setSearchingHeader();
    else
        setHeader(equipmentType, tr("   Orbel ID Code: %1").arg(equipmentCode));
    hideAllPages();
    m_engine->timRepeatQuery().stop();
    m_heldSelectionQuery.clear();
    if (TDevicePage* page = showPage(equipmentType, true, equipmentCode)) {
        // A unit just found is read at once, as a booster selected in the
        // tree is; within the request spacing the query waits for its end.
        if (PageAreaVisible()) queryShownPage(page, equipmentCode);
        m_engine->timRepeatQuery().start();
    }
    emit localUnitShown(equipmentType, equipmentCode);
}

void TfrmMain::OnRecQueryPack(const QString& equipmentCode, const TCommPackList& lst, int serial)
{
    // The unit numbers its reply as the request it answers.
    m_relay->LocalReply(equipmentCode, lst, serial);
    emit localReplied(lst);
    // The serial channel does not say whether it was a query's or a set's reply.
    pageReplied(QString());
}

void TfrmMain::SendDataToAdd(const QString& operateFlag, const QString& dictate)
{
    // Said before the send: in local mode the replies come during it.
    m_dataState.Sent(operateFlag, int(TRelay::SplitDictate(dictate, Public().Counters.MaxPackageLen).size()));
    m_relay->SendDataToAdd(operateFlag, dictate);
}

QWidget* TfrmMain::CurrentPage() { return PageAreaVisible() ? PageOfCurrentType() : nullptr; }

bool TfrmMain::AutoRefreshOn() { return miOpenQuery->isChecked(); }

void TfrmMain::PressQueryButton(QWidget* page)
{
    const QScopedValueRollback automatic(m_automaticPress, true);
    for (TDevicePage* p : m_typeForms->BuiltPages())
        if (p->pnParam1() == page) {
            p->QueryClick();
            return;
        }
}

void TfrmMain::RequestRefusedBySpacing()
{
    // Only a press of the user's own goes unanswered; the window's presses
    // (selection, refresh, read-back) have their own ways.
    if (!m_automaticPress) m_dataState.Busy();
}

void TfrmMain::RelayReplyHandled(const QString& equipmentCode, const QString& flag)
{
    if (equipmentCode == Public().Booster.OperateEquipmentCode) pageReplied(flag);
}

QWidget* TfrmMain::PageOfCurrentType() { return PageOfType(Public().Booster.OperateEquipmentType); }

QWidget* TfrmMain::PageOfType(const QString& equipmentType)
{
    TDevicePage* page = PageOf(equipmentType);
    return page ? page->pnParam1() : nullptr;
}

QString TfrmMain::BoosterType(const QString& equipmentCode)
{
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if (TEquipmentTree::IsBooster(*it) && TEquipmentTree::NodeCode(*it) == equipmentCode)
            return TEquipmentTree::NodeData(*it).section(QLatin1Char('@'), 1).left(2);
    return QString();
}

bool TfrmMain::PageAreaVisible() { return !pnSite->isHidden() && !pnParam1->isHidden(); }

void TfrmMain::StopIntervalClick()
{
    m_engine->timIntervalClick().stop();
    m_dataState.SpacingEnded();
    RunHeldSelectionQuery();
}

void TfrmMain::RunHeldSelectionQuery()
{
    const QString code = m_heldSelectionQuery;
    m_heldSelectionQuery.clear();
    // Only for the booster still selected, with its page still shown.
    if (code.isEmpty() || code != Public().Booster.OperateEquipmentCode || !PageAreaVisible()) return;
    if (QWidget* page = PageOfCurrentType(); page && !page->isHidden()) PressQueryButton(page);
}

void TfrmMain::AlarmReading(const QString& equipmentCode, const QString& codeContent, bool report)
{
    m_tree->TreeIconCheckShow(equipmentCode, codeContent, report);
}

bool TfrmMain::TestPanelVisible() const { return !pnSite->isHidden() && !m_testPanel->isHidden(); }

QString TfrmMain::TestPanelBooster() const
{
    return TestPanelVisible() ? m_testPanel->Booster().OperateEquipmentCode : QString();
}
