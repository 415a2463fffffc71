/*
 * Each fixture builds a real TfrmMain on its own temporary directory and lets tests reach its
 * controls through lookups that throw instead of returning null. The window and the tests share
 * the state behind Public(), so it is reset before the window is built and again after it is
 * destroyed. The derived fixtures run the base SetUp first, then put the port to use into
 * Public().Settings before the window's link connects. With the scripted peer the link is
 * connected in SetUp; with the demo server it connects when the test calls login().
 */
#pragma once

// The main window's test fixtures: the window alone, against a scripted peer,
// and against the demo server.

#include "tests/channels/ChannelTestSupport.h"
#include "mainwindow/CommLog.h"
#include "widgets/DialogService.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "app/RelayHistory.h"
#include "history/HistorySchema.h"
#include "channels/LocalCom.h"
#include "mainwindow/MainF.h"
#include "store/NetD.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "tests/common/QueuedProbe.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include "widgets/Widgets.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTcpServer>
#include <QTest>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <QGuiApplication>
#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

// Visits the whole tree, so boosters inside folders are found too. The tree still owns the items
// returned.
inline QList<QTreeWidgetItem*> boosters(QTreeWidget* view)
{
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if (TEquipmentTree::IsBooster(*it)) out << *it;
    return out;
}

// The values the page shows: the edits below its panel that hold text.
inline QStringList filledEdits(QWidget* page)
{
    QStringList out;
    // An edt058D holding 12 gives "edt058D=12"; labels and combo boxes are not looked at.
    for (QLineEdit* e : page->findChildren<QLineEdit*>())
        if (e->objectName().startsWith("edt") && !e->text().isEmpty()) out << e->objectName() + "=" + e->text();
    return out;
}

inline bool online(const QTreeWidgetItem* node)
{
    const int icon = TEquipmentTree::NodeIcon(node);
    // An alarm icon replaces the online one on a booster that is still connected, so both count.
    return icon == TEquipmentTree::IconOnline || icon == TEquipmentTree::IconAlarm;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        ASSERT_TRUE(dir.isValid());
        frm = std::make_unique<TfrmMain>(dir.path());
    }
    void TearDown() override
    {
        // The window goes before the state it uses is reset. Does nothing when a derived TearDown
        // has already destroyed it.
        frm.reset();
        ResetPublicState();
    }
    // Declared before frm, so the directory outlives the window on destruction as well.
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> frm;

    // The window's controls by name; a missing one fails the test.
    template <class T = QWidget>
    T* child(const char* name) const
    {
        T* found = frm->findChild<T*>(QString::fromLatin1(name));
        // GoogleTest reports the exception as a failure, so callers use the result without a null
        // check. A control of another type than T counts as missing.
        if (!found) throw std::runtime_error(std::string("no control named ") + name);
        return found;
    }
    QAction* action(const char* name) const { return child<QAction>(name); }
    TCommLog* commLog() const { return child<TCommLog>("Panel4"); }
    QTreeWidget* view() const { return frm->Tree().TreeView(); }
    // The page area (the pages' own roots have the same name).
    QWidget* pageArea() const
    {
        auto* area = child("pnSite")->findChild<QWidget*>("pnParam1", Qt::FindDirectChildrenOnly);
        if (!area) throw std::runtime_error("no page area");
        return area;
    }
};

// The window's commands against a scripted peer on a loopback socket: what
// the link sends is what the peer reads.
class MainWindowWithPeer : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Port 0 lets the system pick a free one, which is why it is read back for the settings.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        Public().Settings.ServerPort = server.serverPort();
        // Connected before the link dials, so the signal cannot be missed. The server owns the
        // socket.
        QObject::connect(&server, &QTcpServer::newConnection, [this] { peer = server.nextPendingConnection(); });
        ASSERT_TRUE(ConnectAndWait(frm->Link(), "127.0.0.1"));
        // The link can be connected before the server's side has handled newConnection.
        ASSERT_TRUE(WaitFor([&] { return peer != nullptr; }));
        Public().Login.RemoteMode = true;
    }
    // The next complete message the peer reads, or "" when none comes.
    QString nextMessage()
    {
        WaitFor([&] {
            received += QString::fromLatin1(peer->readAll());
            // The search starts at 1 because index 0 is the message's own opening star.
            return received.indexOf('*', 1) > 0;
        }, 2000);
        // With "*01A@02**09x*" received, end is 7: the first eight characters are returned and
        // "*09x*" stays for the next call. An incomplete message also stays, to be completed
        // later.
        const qsizetype end = received.indexOf('*', 1);
        if (!received.startsWith('*') || end < 0) return QString();
        const QString message = received.left(end + 1);
        received.remove(0, end + 1);
        return message;
    }
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QString received;
};

// Against `orbelsim server --seed demo`.
class MainWindowAgainstServer : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        {
            // The login loads the dictionaries; here the test does.
            TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
            Public().Dict.Load(db.qryLocal());
        }
        server = std::make_unique<TPeerProcess>();
        // The database lies in this test's own directory, so nothing one test sets is there in the
        // next.
        ASSERT_TRUE(StartDemoServer(*server, port, dir.filePath("server.db"))) << server->Stderr().toStdString();
        Public().Settings.ServerPort = port;
        frm->Link().SetIntervals(5, 100000, 8000);
        frm->show();
    }
    void TearDown() override
    {
        // The window and its link go while the server still runs; the server then stops before the
        // directory holding its database is removed.
        frm.reset();
        server.reset();
        MainWindowTest::TearDown();
    }
    void login(const QString& user, const QString& password, bool superUser = false)
    {
        QString reply;
        // The handler writes to a local variable, so it is removed once the reply is in.
        frm->Link().SetHandler(0x09, [&](const QString& s) { reply = s; });
        ASSERT_TRUE(ConnectAndWait(frm->Link(), "127.0.0.1"));
        frm->Link().timRecPackage.start();
        // Set before RemoteLoginSucceeded, as the status line names the user.
        Public().Login.OperateUserName = user;
        Public().Login.OperatePassword = password;
        // User "u" with password "p" sends "*09u;@p*"; the reply comes to the handler of the same
        // number.
        frm->Link().Send("*09" + user + ";@" + password + "*");
        ASSERT_TRUE(WaitFor([&] { return !reply.isEmpty(); })) << server->Stderr().toStdString();
        frm->Link().RemoveHandler(0x09);
        Public().Login.SuperUser = superUser;  // set by the login window's reply handler
        frm->RemoteLoginSucceeded("127.0.0.1");
    }

    quint16 port = 0;
    std::unique_ptr<TPeerProcess> server;
};
