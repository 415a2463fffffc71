#include "tests/channels/ChannelTestSupport.h"
#include "widgets/DialogService.h"
#include "mainwindow/EquipmentTree.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "tests/common/QueuedProbe.h"
#include "channels/ServerLink.h"

#include <QHostAddress>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TRecordingTreeHost : public TEquipmentTreeHost {
public:
    void SendMessage(const QString& message) override
    {
        Sent << message;
        if (Link) Link->Send(message);
    }
    void HideSite() override { ++Hidden; }
    void BoosterSelected(const TBoosterSelection& b) override { Selected << b; }
    void CurrentBoosterState(const QString& type, bool online, bool query) override
    {
        States << QStringLiteral("%1 %2 %3").arg(type).arg(online).arg(query);
    }

    void CommInfoHint(const QString& s, quint32 color) override
    {
        Log << QStringLiteral("%1 %2").arg(color, 6, 16, QLatin1Char('0')).arg(s);
    }

    QStringList Sent;
    QStringList Log;
    QList<TBoosterSelection> Selected;
    QStringList States;
    int Hidden = 0;
    TServerLink* Link = nullptr;
};

// A layout A record.
QString rowA(const QString& user, const QString& folder, const QString& code, const QString& name,
             const QString& address, const QString& type)
{
    return QStringList{user, folder, code, name, address, "2024-01-01 10:00:00", type}.join(";@");
}

// A layout B record.
QString rowB(const QString& user, const QString& state, const QString& folder, const QString& name,
             const QString& code, const QString& type, const QString& address)
{
    return QStringList{user, state, folder, name, code, type, address}.join(";@");
}

// The tree as indented text: "text [icon] data".
QString dump(QTreeWidget& tree)
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const QTreeWidgetItem* n = *it;
        QString line = QString(TEquipmentTree::NodeLevel(n) * 2, ' ') + n->text(0) + " [" +
                       QString::number(TEquipmentTree::NodeIcon(n)) + "]";
        if (TEquipmentTree::IsBooster(n)) line += " " + TEquipmentTree::NodeData(n);
        lines << line;
    }
    return lines.join('\n');
}

QTreeWidgetItem* findNode(QTreeWidget& tree, const QString& text)
{
    const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        Public().Login.RemoteMode = true;
        Public().Login.OperateUserName = "demo";
        Public().Counters.MaxPackageLen = 500;
        tree = std::make_unique<TEquipmentTree>(&view, host);
        // The tree's requests are recorded on a link without a server; the
        // replies come through its dispatcher, as from a server.
        hookLink.SetSendHook([this](const QString& m) {
            host.Sent << m;
            return true;
        });
        tree->Register(hookLink);
    }
    void TearDown() override { ResetPublicState(); }
    // One server message through the dispatcher.
    void answer(const QString& message)
    {
        hookLink.RecServerPackStr.Append(message);
        hookLink.timRecPackageTimer();
    }
    TServerLink hookLink;

    // An ordinary user's tree: top-level booster, a folder with two boosters,
    // another top-level booster, an empty folder.
    void loadSample()
    {
        tree->ServerCdsLoadUserEquipment(QStringList{
            rowA("demo", "", "C1", "Lobby", " Main St", "01"),
            rowA("demo", "Hall", "", "", "", ""),
            rowA("demo", "Hall", "C2", "Dock A", "Harbour", "04"),
            rowA("demo", "", "C3", "Roof", "Top", "03"),
            rowA("demo", "Hall", "C4", "Dock B", "Harbour 2", "05"),
            rowA("demo", "Empty", "", "", "", ""),
        }.join("##@@"));
        host.Sent.clear();
    }

    QTreeWidget view;
    TRecordingTreeHost host;
    std::unique_ptr<TEquipmentTree> tree;
};

TEST_F(TreeTest, OrdinaryLoadBuildsFoldersAndSkipsEmptyRecordsAndOrphans)
{
    tree->ServerCdsLoadUserEquipment("##@@" + QStringList{
        rowA("demo", "", "C1", "Lobby", " Main St", "01"),
        rowA("demo", "Hall", "", "", "", ""),
        rowA("demo", "Hall", "C2", "Dock A", "Harbour", "04"),
        rowA("demo", "Nowhere", "C9", "Lost", "x", "02"),  // its folder has no folder row
        rowA("demo", "Hall", "C4", "Dock B", "Harbour 2", "05"),
    }.join("##@@##@@") + "##@@");
    EXPECT_EQ(dump(view), "Lobby [0] C1@01 Main St\n"
                          "Hall [8]\n"
                          "  Dock A [0] C2@04Harbour\n"
                          "  Dock B [0] C4@05Harbour 2");
    EXPECT_EQ(tree->lstUserEquipmentTable.size(), 4 + 1);
    EXPECT_EQ(host.Sent, QStringList{"*0000demo*"});
    // The first node was selected and handed over as the current booster.
    ASSERT_EQ(host.Selected.size(), 1);
    EXPECT_EQ(host.Selected[0].Code, "C1");
    EXPECT_EQ(host.Selected[0].Type, "01");
    EXPECT_EQ(host.Selected[0].Address, "Main St");
    EXPECT_FALSE(host.Selected[0].Online);
    EXPECT_EQ(Public().Booster.OperateEquipmentName, "Lobby");

    // An empty reply empties the tree.
    tree->ServerCdsLoadUserEquipment("");
    EXPECT_EQ(view.topLevelItemCount(), 0);
}

TEST_F(TreeTest, ALoadRunsToItsEndBeforeTheNextMessage)
{
    // One message per tick, the next tick due at once: a load that let the
    // event loop run would hand out the next message in its middle.
    hookLink.SetDispatchBudgetMs(0);
    hookLink.timRecPackage.setInterval(0);
    hookLink.timRecPackage.start();
    int logLines = 0;
    hookLink.SetHandler(0x21, [&](const QString&) { ++logLines; });
    tree->LoadUserTreeView("demo");
    TQueuedProbe probe;
    hookLink.RecServerPackStr.Append("*10" + rowA("demo", "", "C1", "Lobby", "", "01") + "*");
    hookLink.RecServerPackStr.Append("*21next*");
    hookLink.timRecPackageTimer();
    EXPECT_FALSE(probe.Ran());
    EXPECT_EQ(logLines, 0);
    ASSERT_EQ(host.Selected.size(), 1);
    EXPECT_EQ(host.Selected[0].Code, "C1");
    hookLink.timRecPackageTimer();
    EXPECT_EQ(logLines, 1);
    hookLink.timRecPackage.stop();
}

TEST_F(TreeTest, SuperUserLoadsInTwoStepsWithSuspendedUsers)
{
    Public().Login.SuperUser = true;
    Public().Login.SuperOperateUserName = "super";
    tree->LoadAllTreeView();
    EXPECT_EQ(host.Sent.last(), "*1501*");
    tree->ServerCdsLoadAllUserEquipment1(QStringList{
        rowA("ann", "F", "", "", "", ""),
        rowA("ann", "F", "A2", "In F", "a2", "02"),
        rowA("bob", "F", "B2", "Bob in F", "b2", "03"),  // same folder name, other user
        rowA("ann", "", "A1", "Top", "a1", "01"),
    }.join("##@@"));
    EXPECT_EQ(host.Sent.last(), "*1502*");
    tree->ServerCdsLoadAllUserEquipment2(QStringList{
        rowB("ann", "0", "F", "", "", "", ""),
        rowB("ann", "0", "", "Top", "A1", "01", "a1"),
        rowB("bob", "1", "", "Solo", "B1", "07", "b1"),
        rowB("ann", "0", "", "Again", "A3", "02", "a3"),  // not consecutive: a second node
    }.join("##@@"));
    EXPECT_EQ(dump(view), "ann [6]\n"
                          "  F [8]\n"
                          "    In F [0] A2@02a2\n"
                          "  Top [0] A1@01a1\n"
                          "bob [7]\n"
                          "  Solo [0] B1@07b1\n"
                          "ann [6]\n"
                          "  Again [0] A3@02a3");
    EXPECT_EQ(host.Sent.last(), "*0001super*");
    EXPECT_EQ(Public().Login.OperateUserName, "ann") << "the first (user) node was selected";

    // Selecting a booster two levels down names its user.
    view.setCurrentItem(findNode(view, "In F"));
    EXPECT_EQ(Public().Login.OperateUserName, "ann");
    view.setCurrentItem(findNode(view, "Solo"));
    EXPECT_EQ(Public().Login.OperateUserName, "bob");
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "B1");

    // A state that is not a number aborts the handler: the tree stays.
    tree->ServerCdsLoadAllUserEquipment2(rowB("zed", "x", "", "N", "Z1", "01", ""));
    EXPECT_EQ(view.topLevelItemCount(), 3);
}

// The boosters handed out as records are the nodes as they stand now (an
// edit after the load shows), each under its user and innermost folder.
TEST_F(TreeTest, BoostersAsRecordsFollowTheNodesShown)
{
    const auto records = [&](bool superUser) {
        QStringList out;
        for (const TTreeBooster& b : TEquipmentTree::Boosters(&view, superUser, "demo"))
            out << QStringList{b.User, b.Folder, b.Name, b.Code, b.Type}.join('|');
        return out;
    };
    EXPECT_TRUE(TEquipmentTree::Boosters(nullptr, false, "demo").isEmpty());
    tree->ServerCdsLoadUserEquipment(QStringList{
        rowA("demo", "", "C1", "Lobby", " Main St", "01"),
        rowA("demo", "Hall", "", "", "", ""),
        rowA("demo", "Hall", "C2", "Dock A", "Harbour", "04"),
    }.join("##@@"));
    EXPECT_EQ(records(false), (QStringList{"demo||Lobby|C1|01", "demo|Hall|Dock A|C2|04"}));
    ASSERT_TRUE(tree->RenameBooster("C2", "Dock North", "Harbour"));
    EXPECT_EQ(records(false), (QStringList{"demo||Lobby|C1|01", "demo|Hall|Dock North|C2|04"}));

    Public().Login.SuperUser = true;
    tree->ServerCdsLoadAllUserEquipment1(rowA("ann", "F", "A2", "In F", "a2", "02"));
    tree->ServerCdsLoadAllUserEquipment2(QStringList{
        rowB("ann", "0", "F", "", "", "", ""),
        rowB("bob", "1", "", "Solo", "B1", "07", "b1"),  // a suspended user's
    }.join("##@@"));
    EXPECT_EQ(records(true), (QStringList{"ann|F|In F|A2|02", "bob||Solo|B1|07"}));
}

TEST_F(TreeTest, OnlineStatesSetIconsTypesAndPackageSize)
{
    loadSample();
    Public().Dict.lstTypeParameterString.insert("03", "0354:0358:;00");
    view.setCurrentItem(findNode(view, "Roof"));
    // "83" is type 03; the last item has no "," and is ignored.
    tree->SiteLineState("C1@01&01, C3@83&01,C2@04&00,C4@05&01#321");
    EXPECT_EQ(Public().Counters.MaxPackageLen, 321);
    EXPECT_EQ(dump(view), "Lobby [2] C1@01 Main St\n"
                          "Hall [8]\n"
                          "  Dock A [0] C2@04Harbour\n"
                          "  Dock B [0] C4@05Harbour 2\n"
                          "Roof [2] C3@03Top\n"
                          "Empty [8]");
    EXPECT_EQ(tree->AlertImages(), QStringList{"C3#0354:0358:;00"});
    EXPECT_EQ(host.States, QStringList{"03 1 1"});
    // Same type and already shown online: no new query.
    tree->SiteLineState("C3@03&01,#300");
    EXPECT_EQ(host.States.last(), "03 1 0");
    // A type change rewrites the node's data with the address trimmed.
    tree->SiteLineState("C1@02&00,#300");
    EXPECT_EQ(TEquipmentTree::NodeData(findNode(view, "Lobby")), "C1@02Main St");
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Lobby")), 0);
    // Offline drops the alarm entry.
    tree->SiteLineState("C3@03&00,#300");
    EXPECT_TRUE(tree->AlertImages().isEmpty());
    EXPECT_EQ(host.States.last(), "03 0 0");
    // A malformed item stops the message before the icons change.
    tree->SiteLineState("C3@03&01,garbage,#300");
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Roof")), 0);
}

// A package size of 0 made empty chunks, one of 1500000000 overflowed the
// chunk limit: outside 20 to 4096 the size is ignored, with one log line for
// a run of such messages.
TEST_F(TreeTest, PackageSizeOutsideItsRangeIsIgnoredAndLoggedOnce)
{
    loadSample();
    const struct {
        const char* Size;
        int Kept;
        int LogLines;
    } steps[] = {
        {"0", 500, 1},   {"1500000000", 500, 1}, {"19", 500, 1},  {"-20", 500, 1},
        {"x", 500, 1},   {"20", 20, 1},          {"4097", 20, 2}, {"99999999999", 20, 2},
        {"4096", 4096, 2},
    };
    for (const auto& step : steps) {
        tree->SiteLineState(QStringLiteral("C1@01&01,#") + step.Size);
        EXPECT_EQ(Public().Counters.MaxPackageLen, step.Kept) << step.Size;
        EXPECT_EQ(host.Log.size(), step.LogLines) << step.Size;
    }
    ASSERT_EQ(host.Log.size(), 2);
    EXPECT_EQ(host.Log[0], "0000ff Package size \"0\" from the server ignored (allowed 20 to 4096); 500 kept");
    EXPECT_TRUE(host.Log[1].contains("\"4097\"")) << host.Log[1].toStdString();
    // The rest of the message is handled all the same.
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Lobby")), 2);
}

// An online state whose type selects no page: the page's type goes with it.
TEST_F(TreeTest, CurrentBoosterTakesATypeThatSelectsNoPage)
{
    loadSample();
    ASSERT_EQ(view.currentItem(), findNode(view, "Lobby"));
    tree->SiteLineState("C1@01&01,#500");
    tree->SiteLineState("C1@14&01,#500");
    EXPECT_EQ(host.States, (QStringList{"01 1 1", "14 1 0"}));
    EXPECT_EQ(Public().Booster.OperateEquipmentType, "14");
}

// A row with neither folder nor code names no booster. In the super user's
// tree such a row still starts its user's node: a user without top-level
// items comes that way.
TEST_F(TreeTest, RowsWithNeitherFolderNorCodeMakeNoBooster)
{
    // Nor does a code that holds the "@" between code and type in a node's data.
    tree->ServerCdsLoadUserEquipment(QStringList{
        rowA("demo", "", "", "Nameless", "x", "01"),
        rowA("demo", "", "C1", "Lobby", "", "01"),
        rowA("demo", "", "@2", "Odd", "", "05"),
        rowA("demo", "F", "", "", "", ""),
        rowA("demo", "F", "X@Y", "Odd too", "", "05"),
    }.join("##@@"));
    EXPECT_EQ(dump(view), "Lobby [0] C1@01\n"
                          "F [8]");

    Public().Login.SuperUser = true;
    tree->ServerCdsLoadAllUserEquipment1("");
    tree->ServerCdsLoadAllUserEquipment2(QStringList{
        rowB("ann", "0", "", "Top", "A1", "01", ""),
        rowB("cid", "0", "", "", "", "", ""),
        rowB("dan", "1", "", "", "", "", ""),
        rowB("dan", "1", "", "Nameless", "", "02", "y"),
        rowB("eve", "0", "", "E", "E1", "03", ""),
        rowB("eve", "0", "", "Odd", "E@2", "03", ""),
    }.join("##@@"));
    EXPECT_EQ(dump(view), "ann [6]\n"
                          "  Top [0] A1@01\n"
                          "cid [6]\n"
                          "dan [7]\n"
                          "eve [6]\n"
                          "  E [0] E1@03");
}

// A standing alarm stays shown through the online states that follow; a
// report or a reply clears it, and going offline starts the states afresh.
TEST_F(TreeTest, AlarmIconStandsUntilAReportClearsIt)
{
    loadSample();
    Public().Dict.lstTypeParameterString.insert("01", "0354:0358:0350:;000");
    tree->SiteLineState("C1@01&01,#500");
    QTreeWidgetItem* lobby = findNode(view, "Lobby");
    // A warning ("2") never sets the alarm icon.
    tree->TreeIconCheckShow("C1", "0358:2;");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 2);
    tree->TreeIconCheckShow("C1", "0354:0;0350:1;9999:1;0358:1");  // text after the last ";" ignored
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 4);
    EXPECT_EQ(tree->AlertImages(), QStringList{"C1#0354:0358:0350:;021"});
    tree->SiteLineState("C1@01&01,#500");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 4) << "still in alarm";
    tree->TreeIconCheckShow("C1", "0350:1;");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 4);
    tree->TreeIconCheckShow("C1", "0350:0;");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 2);
    tree->SiteLineState("C1@01&01,#500");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 2);
    tree->TreeIconCheckShow("C1", "0350:1;");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 4);
    // Offline, then back: nothing known of its alarms until it tells.
    tree->SiteLineState("C1@01&00,#500");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 0);
    tree->SiteLineState("C1@01&01,#500");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 2);
    EXPECT_EQ(tree->AlertImages(), QStringList{"C1#0354:0358:0350:;000"});
    // The same after the link went down.
    tree->TreeIconCheckShow("C1", "0350:1;");
    tree->MarkAllOffline();
    tree->SiteLineState("C1@01&01,#500");
    EXPECT_EQ(TEquipmentTree::NodeIcon(lobby), 2);
    // Offline boosters are not touched.
    tree->TreeIconCheckShow("C2", "0354:1;");
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Dock A")), 0);
}

// The alarm entries of many boosters come and go in any order: each stays
// found by its code, so reports still reach the right node.
TEST_F(TreeTest, AlarmEntriesStayFoundAsBoostersComeAndGo)
{
    loadSample();
    for (const char* type : {"01", "03", "04", "05"}) Public().Dict.lstTypeParameterString.insert(type, "0354:;0");
    tree->SiteLineState("C1@01&01,C2@04&01,C3@03&01,C4@05&01,#500");
    tree->SiteLineState("C1@01&00,C2@04&01,C3@03&00,C4@05&01,#500");
    tree->SiteLineState("C1@01&01,C2@04&01,C3@03&00,C4@05&01,#500");
    EXPECT_EQ(tree->AlertImages(), (QStringList{"C1#0354:;0", "C2#0354:;0", "C4#0354:;0"}));
    for (const char* code : {"C1", "C2", "C4"}) tree->TreeIconCheckShow(code, "0354:1;");
    tree->TreeIconCheckShow("C3", "0354:1;");
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Lobby")), 4);
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Dock A")), 4);
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Dock B")), 4);
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Roof")), 0);
    // A load starts the entries afresh.
    loadSample();
    EXPECT_TRUE(tree->AlertImages().isEmpty());
    tree->SiteLineState("C4@05&01,#500");
    tree->TreeIconCheckShow("C4", "0354:1;");
    EXPECT_EQ(tree->AlertImages(), QStringList{"C4#0354:;1"});
}

// The messages find boosters through an index by code: it must follow the
// nodes through moves, deletions, a change of data, the widget cleared from
// outside and a reload, reaching the node that stands and no stale one.
TEST_F(TreeTest, MessagesReachTheNodesThatStandAfterEditsAndReloads)
{
    loadSample();
    Public().Dict.lstTypeParameterString.insert("01", "0354:;0");
    auto icon = [&](const char* name) { return TEquipmentTree::NodeIcon(findNode(view, name)); };

    view.setCurrentItem(findNode(view, "Dock A"));
    tree->miOutofFolderClick();  // a copy out of the folder, the old node deleted
    TDialogRecorder dialogs;
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Roof?");
    view.setCurrentItem(findNode(view, "Roof"));
    tree->miDelEquipmentClick();
    ASSERT_EQ(findNode(view, "Roof"), nullptr);
    tree->SiteLineState("C3@03&01,C2@04&01,C1@81&01,#500");  // the type's top bit set
    EXPECT_EQ(icon("Dock A"), 2);
    EXPECT_EQ(icon("Lobby"), 2);
    EXPECT_EQ(TEquipmentTree::NodeData(findNode(view, "Lobby")), "C1@01 Main St");
    // Data set from outside moves the node to its new code.
    findNode(view, "Lobby")->setData(0, Qt::UserRole, QStringLiteral("C9@01x"));
    tree->SiteLineState("C1@01&00,C9@01&01,#500");
    EXPECT_EQ(icon("Lobby"), 2);
    tree->SiteLineState("C9@01&00,#500");
    EXPECT_EQ(icon("Lobby"), 0);
    // An alarm entry that went offline comes back with its states afresh.
    tree->SiteLineState("C9@01&01,#500");
    tree->TreeIconCheckShow("C9", "0354:1;");
    EXPECT_EQ(icon("Lobby"), 4);
    tree->SiteLineState("C9@01&00,#500");
    EXPECT_TRUE(tree->AlertImages().isEmpty());
    tree->TreeIconCheckShow("C9", "0354:1;");
    tree->SiteLineState("C9@01&01,#500");
    EXPECT_EQ(tree->AlertImages(), QStringList{"C9#0354:;0"});
    EXPECT_EQ(icon("Lobby"), 2);

    // Cleared from outside, then loaded with the codes on other nodes. The
    // entry of C9 knew Lobby's node, which is gone: the message must not
    // reach it (the sanitizer build sees a stale one).
    view.clear();
    tree->SiteLineState("C9@01&00,#500");
    tree->SiteLineState("C1@01&01,C2@04&01,#500");
    tree->ServerCdsLoadUserEquipment(QStringList{
        rowA("demo", "", "C2", "New 2", "", "04"),
        rowA("demo", "", "C1", "New 1", "", "01"),
    }.join("##@@"));
    EXPECT_TRUE(tree->AlertImages().isEmpty());
    tree->SiteLineState("C1@01&01,#500");
    tree->TreeIconCheckShow("C1", "0354:1;");
    EXPECT_EQ(icon("New 1"), 4);
    EXPECT_EQ(icon("New 2"), 0);
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(TreeTest, CreateFolderSendsTheNameAndShowsTheRefusals)
{
    loadSample();
    TDialogRecorder dialogs;
    dialogs.ExpectInput("Bob's");
    view.setCurrentItem(findNode(view, "Hall"));
    tree->miCreateFolderClick(true);
    EXPECT_EQ(host.Sent, QStringList{"*07demo;@Bob's*"});
    EXPECT_TRUE(hookLink.Pending().HasPending(0x07));
    // From the button the folder goes to the end of the root even with a folder selected.
    answer("*0700Bob's*");
    EXPECT_EQ(view.topLevelItem(view.topLevelItemCount() - 1)->text(0), "Bob's");
    EXPECT_EQ(view.currentItem()->text(0), "Bob's");
    EXPECT_FALSE(hookLink.Pending().HasPending(0x07));

    dialogs.ExpectInput("x", false);  // Cancel
    tree->miCreateFolderClick(false);
    EXPECT_FALSE(hookLink.Pending().HasPending(0x07));
    dialogs.ExpectInput("Hall");
    dialogs.ExpectInput("Ghost");
    tree->miCreateFolderClick(true);
    tree->miCreateFolderClick(true);
    // Each reply answers the oldest request.
    dialogs.Expect(TDialogKind::Error, "Folder name already used.");
    dialogs.Expect(TDialogKind::Error, "Add folder failed.");
    answer("*0701*");
    answer("*0702*");
    EXPECT_EQ(host.Sent.size(), 3);
    EXPECT_EQ(dialogs.Verify(), "");
}

// The server splits a message at its separators before it parses anything:
// a folder name holding one would turn "*05 ... FolderClassify = '...'" into
// more statements. Every such name is refused and nothing goes out.
TEST_F(TreeTest, NamesHoldingASeparatorAreRefusedAndNothingIsSent)
{
    loadSample();
    TDialogRecorder dialogs;
    const struct {
        const char* Name;
        const char* Refusal;
    } cases[] = {
        {"x;@delete from UserEquipment --", "Folder name cannot contain ';@'."},
        {"a*b", "Folder name cannot contain '*' char."},
        {"rec##@@ord", "Folder name cannot contain '##@@'."},
        {"mail%@%box", "Folder name cannot contain '%@%'."},
        {"both*;@", "Folder name cannot contain '*' char."},
    };
    for (const auto& c : cases) {
        dialogs.ExpectInput(c.Name);
        dialogs.Expect(TDialogKind::Information, c.Refusal);
        tree->miCreateFolderClick(true);
        EXPECT_EQ(dialogs.Verify(), "") << c.Name;
    }
    EXPECT_TRUE(host.Sent.isEmpty()) << host.Sent.join('\n').toStdString();
    EXPECT_FALSE(hookLink.Pending().HasPending(0x07));
    // What is harmless alone still goes out as typed.
    dialogs.ExpectInput("a;b@c #d%e");
    tree->miCreateFolderClick(true);
    EXPECT_EQ(host.Sent, QStringList{"*07demo;@a;b@c #d%e*"});

    // A folder that came with such a name (the "07" reply carries the name
    // unsplit) cannot be deleted or moved through a statement: nothing is
    // asked, nothing sent.
    hookLink.EndRequests();  // the request above is not answered
    tree->ServerCdsLoadUserEquipment(rowA("demo", "", "C1", "Lobby", "", "01"));
    dialogs.ExpectInput("x");
    tree->miCreateFolderClick(true);
    answer("*0700x;@delete from UserEquipment --*");
    host.Sent.clear();
    QTreeWidgetItem* bad = findNode(view, "x;@delete from UserEquipment --");
    ASSERT_NE(bad, nullptr);
    view.setCurrentItem(bad);
    dialogs.Expect(TDialogKind::Information, "Folder name cannot contain ';@'.");
    tree->miDelFolderClick();
    dialogs.Expect(TDialogKind::Information, "Folder name cannot contain ';@'.");
    tree->miMoveUpClick(1);
    view.setCurrentItem(findNode(view, "Lobby"));
    dialogs.Expect(TDialogKind::Information, "Folder name cannot contain ';@'.");
    tree->miIntoFolderClick();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(host.Sent.isEmpty()) << host.Sent.join('\n').toStdString();
    EXPECT_EQ(findNode(view, "x;@delete from UserEquipment --"), bad);
    EXPECT_EQ(bad->childCount(), 0);
}

// A "07" reply is acted on only for a request of ours, and the folder goes
// where the request was made, whatever is selected when the reply comes.
TEST_F(TreeTest, FolderReplyGoesWhereItWasAskedForAndOnlyThen)
{
    Public().Login.SuperUser = true;
    Public().Login.SuperOperateUserName = "super";
    tree->ServerCdsLoadAllUserEquipment1("");
    tree->ServerCdsLoadAllUserEquipment2(QStringList{
        rowB("ann", "0", "", "Top", "A1", "01", ""),
        rowB("bob", "0", "", "Solo", "B1", "01", ""),
    }.join("##@@"));
    const QString before = dump(view);
    TDialogRecorder dialogs;
    // Unsolicited: no folder, no box.
    view.setCurrentItem(findNode(view, "Solo"));
    answer("*0700Stray*");
    answer("*0701*");
    EXPECT_EQ(dump(view), before);

    // Asked on ann; the reply comes while bob's booster is selected.
    view.setCurrentItem(findNode(view, "ann"));
    Public().Login.OperateUserName = "ann";
    dialogs.ExpectInput("Late");
    tree->miCreateFolderClick(false);
    view.setCurrentItem(findNode(view, "Solo"));
    answer("*0700Late*");
    EXPECT_EQ(findNode(view, "Late")->parent(), findNode(view, "ann"));
    EXPECT_EQ(findNode(view, "Solo")->childCount(), 0);
    EXPECT_EQ(view.currentItem(), findNode(view, "Late"));
    // A second reply to the one request: nothing.
    answer("*0700Late2*");
    EXPECT_EQ(findNode(view, "Late2"), nullptr);

    // A load in between forgets the request: its reply adds nothing.
    view.setCurrentItem(findNode(view, "bob"));
    dialogs.ExpectInput("Gone");
    tree->miCreateFolderClick(false);
    tree->ServerCdsLoadAllUserEquipment2(rowB("bob", "0", "", "Solo", "B1", "01", ""));
    view.setCurrentItem(findNode(view, "Solo"));
    answer("*0700Gone*");
    EXPECT_EQ(findNode(view, "Gone"), nullptr);
    EXPECT_EQ(findNode(view, "Solo")->childCount(), 0);
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(TreeTest, DeleteStatementsQuoteNames)
{
    Public().Login.OperateUserName = "o'neil";
    tree->ServerCdsLoadUserEquipment(QStringList{
        rowA("o'neil", "", "C'1", "Joe's", "a", "01"),
        rowA("o'neil", "It's", "", "", "", ""),
        rowA("o'neil", "Full", "", "", "", ""),
        rowA("o'neil", "Full", "C2", "In", "b", "02"),
    }.join("##@@"));
    host.Sent.clear();
    TDialogRecorder dialogs;
    Public().Dict.lstTypeParameterString.insert("01", "0354:;0");
    tree->SiteLineState("C'1@01&01,#500");
    ASSERT_EQ(tree->AlertImages().size(), 1);

    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Joe's?");
    view.setCurrentItem(findNode(view, "Joe's"));
    tree->miDelEquipmentClick();
    ASSERT_EQ(host.Sent.size(), 1);
    const QString w = " where UserName = 'o''neil' and EquipmentCode = 'C''1'";
    const QRegularExpression time("'\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d'");
    QString sent = host.Sent[0];
    const QString stamp = time.match(sent).captured(0);
    ASSERT_FALSE(stamp.isEmpty()) << sent.toStdString();
    EXPECT_EQ(sent, "*05delete from RecycleUserEquipment" + w +
                        ";@insert into RecycleUserEquipment (UserName, FolderClassify, EquipmentCode, EquipmentName, "
                        "InstallAddress, AddTime, DelTime, EquipmentType) select UserName, FolderClassify, "
                        "EquipmentCode, EquipmentName, InstallAddress, AddTime, " +
                        stamp + ", EquipmentType from UserEquipment" + w + ";@delete from UserEquipment" + w + "*");
    EXPECT_EQ(findNode(view, "Joe's"), nullptr);
    EXPECT_TRUE(tree->AlertImages().isEmpty());

    // A folder with children is refused without asking the server; No sends nothing.
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Full?");
    dialogs.Expect(TDialogKind::Error, "Item have children, cannot be deleted.");
    dialogs.ExpectConfirm(TDialogAnswer::No, "Do you want to delete It's?");
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete It's?");
    view.setCurrentItem(findNode(view, "Full"));
    tree->miDelFolderClick();
    view.setCurrentItem(findNode(view, "It's"));
    tree->miDelFolderClick();
    EXPECT_EQ(host.Sent.size(), 1);
    // The Delete key on a folder runs the folder delete.
    QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    tree->TreeViewKeyUp(&del);
    EXPECT_EQ(host.Sent.last(), "*05delete from UserEquipment where UserName = 'o''neil' and FolderClassify = 'It''s'*");
    EXPECT_EQ(findNode(view, "It's"), nullptr);
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(TreeTest, MoveStatementsAndTreeSwaps)
{
    tree->ServerCdsLoadUserEquipment(QStringList{
        rowA("demo", "", "C1", "Al's", "a", "01"),
        rowA("demo", "", "C2", "Bo", "b", "01"),
        rowA("demo", "F'1", "", "", "", ""),
        rowA("demo", "F2", "", "", "", ""),
        rowA("demo", "F2", "C3", "In", "c", "02"),
    }.join("##@@"));
    host.Sent.clear();
    const QString u = "UserName = 'demo'";
    const QString empty = "coalesce(EquipmentName, '') = ''";
    struct TCase {
        const char* Node;
        int Tag;
        QString Condition;
        const char* Order;  // top level afterwards
    };
    const TCase cases[] = {
        {"Bo", 1, u + " and (EquipmentName = 'Al''s' or EquipmentName = 'Bo')", "Bo,Al's,F'1,F2"},
        {"Al's", 2, u + " and (EquipmentName = 'Al''s' or (" + empty + " and FolderClassify = 'F''1'))",
         "Bo,F'1,Al's,F2"},
        {"F'1", 2, u + " and (EquipmentName = 'Al''s' or (" + empty + " and FolderClassify = 'F''1'))",
         "Bo,Al's,F'1,F2"},
        {"F2", 1, u + " and (FolderClassify = 'F''1' or FolderClassify = 'F2') and " + empty, "Bo,Al's,F2,F'1"},
        {"F2", 1, u + " and (EquipmentName = 'Al''s' or (" + empty + " and FolderClassify = 'F2'))",
         "Bo,F2,Al's,F'1"},
    };
    for (const TCase& c : cases) {
        view.setCurrentItem(findNode(view, c.Node));
        tree->miMoveUpClick(c.Tag);
        EXPECT_EQ(host.Sent.last(), "*06" + c.Condition + "*") << c.Node;
        QStringList order;
        for (int i = 0; i < view.topLevelItemCount(); ++i) order << view.topLevelItem(i)->text(0);
        EXPECT_EQ(order.join(','), c.Order) << c.Node;
        EXPECT_EQ(view.currentItem()->text(0), c.Node);
    }
    EXPECT_EQ(findNode(view, "F2")->childCount(), 1) << "a moved folder keeps its boosters";
    const qsizetype sent = host.Sent.size();
    view.setCurrentItem(findNode(view, "Bo"));
    tree->miMoveUpClick(1);  // no previous sibling
    EXPECT_EQ(host.Sent.size(), sent);
}

TEST_F(TreeTest, IntoAndOutOfFolders)
{
    loadSample();
    Public().Login.OperateUserName = "d'o";
    view.setCurrentItem(findNode(view, "Dock A"));
    tree->miOutofFolderClick();
    EXPECT_EQ(host.Sent.last(),
              "*05update UserEquipment set FolderClassify = '' where UserName = 'd''o' and EquipmentCode = 'C2'*");
    QTreeWidgetItem* moved = view.topLevelItem(view.topLevelItemCount() - 1);
    EXPECT_EQ(moved->text(0), "Dock A");
    EXPECT_EQ(TEquipmentTree::NodeData(moved), "C2@04Harbour");
    EXPECT_EQ(view.currentItem(), moved);
    EXPECT_EQ(findNode(view, "Hall")->childCount(), 1);

    // Roof's next sibling is "Empty".
    view.setCurrentItem(findNode(view, "Roof"));
    tree->miIntoFolderClick();
    EXPECT_EQ(host.Sent.last(), "*05update UserEquipment set FolderClassify = 'Empty' where UserName = 'd''o' and "
                                "EquipmentCode = 'C3'*");
    EXPECT_EQ(findNode(view, "Empty")->child(0)->text(0), "Roof");
    EXPECT_EQ(TEquipmentTree::NodeLevel(view.currentItem()), 1);
}

TEST_F(TreeTest, SearchWalksMatchesUntilCancel)
{
    tree->ServerCdsLoadUserEquipment(QStringList{
        rowA("demo", "", "C1", "alpha", "", "01"),
        rowA("demo", "F", "", "", "", ""),
        rowA("demo", "F", "C2", "Beta", "", "01"),
        rowA("demo", "", "C3", "ALPHA", "", "01"),
        rowA("demo", "", "C4", "gamma", "", "01"),
    }.join("##@@"));
    TDialogRecorder dialogs;
    QStringList stops;
    QObject::connect(&view, &QTreeWidget::currentItemChanged,
                     [&](QTreeWidgetItem* n, QTreeWidgetItem*) { stops << n->text(0); });
    dialogs.ExpectInput("a", true, "Booster Name:");
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "The Next?");
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "The Next?");
    dialogs.ExpectConfirm(TDialogAnswer::Cancel, "The Next?");
    QKeyEvent ctrlF(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    tree->TreeViewKeyDown(&ctrlF);
    EXPECT_EQ(stops, (QStringList{"Beta", "gamma"})) << "alpha was already selected; ALPHA does not match";
    dialogs.ExpectInput("zz");
    dialogs.Expect(TDialogKind::Information, "Booster zz not found.");
    tree->miSearchSiteClick();
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(TreeTest, ContextMenuRules)
{
    Public().Login.SuperUser = true;
    tree->ServerCdsLoadAllUserEquipment1(rowA("ann", "F", "A2", "In F", "", "02"));
    tree->ServerCdsLoadAllUserEquipment2(QStringList{
        rowB("ann", "0", "", "Top", "A1", "01", ""),
        rowB("ann", "0", "F", "", "", "", ""),
        rowB("bob", "3", "", "Solo", "B1", "01", ""),
    }.join("##@@"));
    findNode(view, "Solo")->setData(0, Qt::UserRole + 1, 2);  // online
    auto state = [&](const char* node, bool log, bool super) {
        return TEquipmentTree::MenuStateFor(node ? findNode(view, node) : nullptr, view.topLevelItemCount(), log,
                                            super);
    };
    auto visible = [](const TTreeMenuState& m) {
        QStringList v;
        auto add = [&](bool on, const char* name) {
            if (on) v << name;
        };
        add(m.TestParameterVisible, "Test");
        add(m.TestParameterEnabled, "Test+");
        add(m.EditBooster, "Edit");
        add(m.DeleteBooster, "Delete");
        add(m.AntennaVisible && m.AntennaEnabled, "Antenna");
        add(m.RebootVisible && m.RebootEnabled, "Reboot");
        add(m.RestoreVisible && m.RestoreEnabled, "Restore");
        add(m.MoveUp, "Up");
        add(m.MoveDown, "Down");
        add(m.MoveOutOfFolder, "Out");
        add(m.MoveIntoFolder, "Into");
        add(m.AddBooster, "Add");
        add(m.CreateFolder, "CreateFolder");
        add(m.DeleteFolder, "DeleteFolder");
        add(m.Refresh, "Refresh");
        add(m.RecycleBin, "Recycle");
        add(m.Suspend, "Suspend");
        add(m.SuspendChecked, "Suspended");
        add(m.Search, "Search");
        return v.join(' ');
    };
    struct TCase {
        const char* Node;
        bool Log;
        bool Super;
        const char* Visible;
    };
    const TCase cases[] = {
        {"Top", false, true, "Edit Delete Down Into Search"},
        {"Top", true, true, "Test Edit Delete Down Into Search"},
        {"Solo", true, true, "Test Test+ Edit Delete Antenna Reboot Restore Search"},
        {"In F", false, true, "Edit Delete Out Search"},
        {"F", false, true, "Up Add DeleteFolder Search"},
        {"ann", true, true, "Add CreateFolder Refresh Recycle Suspend Search"},
        {"bob", false, true, "Recycle Suspend Suspended Search"},
        {nullptr, true, true, "Search"},
        {nullptr, true, false, "Add Refresh Search"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(visible(state(c.Node, c.Log, c.Super)), c.Visible) << (c.Node ? c.Node : "(none)") << c.Log;
    view.clear();
    EXPECT_EQ(visible(state(nullptr, false, false)), "Add");
}

TEST_F(TreeTest, KeysAndRightButtonReachTheTree)
{
    loadSample();
    view.resize(300, 400);
    view.show();
    TDialogRecorder dialogs;
    // The right button selects the node under the pointer.
    const QPoint at = view.visualItemRect(findNode(view, "Roof")).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &press);
    EXPECT_EQ(view.currentItem()->text(0), "Roof");
    // Delete on a booster asks about the booster.
    dialogs.ExpectConfirm(TDialogAnswer::No, "Do you want to delete Roof?");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(host.Sent.isEmpty());
}

TEST_F(TreeTest, SuperUserRefreshReplacesOneUsersNodes)
{
    Public().Login.SuperUser = true;
    Public().Login.SuperOperateUserName = "super";
    tree->ServerCdsLoadAllUserEquipment1("");
    tree->ServerCdsLoadAllUserEquipment2(QStringList{
        rowB("ann", "0", "", "Old", "A1", "01", ""),
        rowB("bob", "0", "", "Solo", "B1", "01", ""),
    }.join("##@@"));
    view.setCurrentItem(findNode(view, "bob"));
    host.Sent.clear();
    tree->miRefreshLoadClick();
    EXPECT_EQ(host.Sent, QStringList{"*10bob*"});
    answer("*10" + QStringList{
        rowA("bob", "", "B2", "New", "n", "02"),
        rowA("bob", "G", "", "", "", ""),
    }.join("##@@") + "*");
    EXPECT_EQ(dump(view), "ann [6]\n"
                          "  Old [0] A1@01\n"
                          "bob [6]\n"
                          "  New [0] B2@02n\n"
                          "  G [8]");
    // The online states keep covering every user: scope "01" as the super user.
    EXPECT_EQ(host.Sent, (QStringList{"*10bob*", "*0001super*"}));
    EXPECT_FALSE(hookLink.Pending().HasPending(0x10));

    // A reply goes into the user node it was asked for, whatever is selected
    // when it comes; one nobody asked for, or for a node a load replaced,
    // changes nothing.
    view.setCurrentItem(findNode(view, "bob"));
    tree->miRefreshLoadClick();
    view.setCurrentItem(findNode(view, "Old"));
    answer("*10" + rowA("bob", "", "B3", "Newer", "", "01") + "*");
    answer("*10" + rowA("bob", "", "B4", "Stray", "", "01") + "*");
    view.setCurrentItem(findNode(view, "ann"));
    tree->miRefreshLoadClick();
    tree->ServerCdsLoadAllUserEquipment2(rowB("ann", "0", "", "Old", "A1", "01", ""));
    answer("*10" + rowA("ann", "", "A9", "Late", "", "01") + "*");
    EXPECT_EQ(dump(view), "ann [6]\n"
                          "  Old [0] A1@01");
    tree->ServerCdsLoadAllUserEquipment2(QStringList{
        rowB("ann", "0", "", "Old", "A1", "01", ""),
        rowB("bob", "0", "", "Solo", "B1", "01", ""),
    }.join("##@@"));
    view.setCurrentItem(findNode(view, "bob"));
    tree->miRefreshLoadClick();
    view.setCurrentItem(findNode(view, "Old"));
    answer("*10" + rowA("bob", "", "B3", "Newer", "", "01") + "*");
    EXPECT_EQ(dump(view), "ann [6]\n"
                          "  Old [0] A1@01\n"
                          "bob [6]\n"
                          "  Newer [0] B3@01");
}

// Against `orbelsim server --seed demo` over a real link.
class TreeAgainstServer : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<TPeerProcess>();
        ASSERT_TRUE(StartDemoServer(*server, port, dir.filePath("server.db"))) << server->Stderr().toStdString();
        Public().Settings.ServerPort = port;
        link = std::make_unique<TServerLink>();
        link->SetIntervals(5, 100000, 8000);
        tree->Register(*link);
        link->SetHandler(0x09, [&](const QString& s) { loginReply = s; });
        host.Link = link.get();
        ASSERT_TRUE(ConnectAndWait(*link, "127.0.0.1"));
        link->timRecPackage.start();
        Public().Login.OperatePassword = "demo1234";
        link->Send("*09demo;@demo1234*");
        ASSERT_TRUE(WaitFor([&] { return !loginReply.isEmpty(); })) << server->Stderr().toStdString();
    }
    void TearDown() override
    {
        link.reset();
        server.reset();
        TreeTest::TearDown();
    }
    // Loads the tree and waits for the online states that follow.
    void load()
    {
        Public().Counters.MaxPackageLen = 0;
        tree->LoadUserTreeView("demo");
        ASSERT_TRUE(WaitFor([&] { return Public().Counters.MaxPackageLen > 0; })) << server->Stderr().toStdString();
    }

    QTemporaryDir dir;
    quint16 port = 0;
    std::unique_ptr<TPeerProcess> server;
    std::unique_ptr<TServerLink> link;
    QString loginReply;
};

TEST_F(TreeAgainstServer, LoadsTheSeedAndAgreesAfterEdits)
{
    load();
    EXPECT_TRUE(host.Sent.contains("*0000demo*"));
    QTreeWidgetItem* warehouse = findNode(view, "Warehouse");
    ASSERT_NE(warehouse, nullptr) << dump(view).toStdString();
    EXPECT_EQ(TEquipmentTree::NodeIcon(warehouse), 8);
    EXPECT_EQ(warehouse->childCount(), 4);
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Lobby")), 2) << dump(view).toStdString();
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Rooftop")), 0);
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Cold Store")), 0);
    EXPECT_EQ(TEquipmentTree::NodeIcon(findNode(view, "Dock A")), 2);
    EXPECT_EQ(TEquipmentTree::NodeLevel(findNode(view, "Dock A")), 1);

    // A folder with a single quote in its name, then a refresh.
    TDialogRecorder dialogs;
    dialogs.ExpectInput("Bob's Shed");
    tree->miCreateFolderClick(true);
    ASSERT_TRUE(WaitFor([&] { return findNode(view, "Bob's Shed") != nullptr; })) << server->Stderr().toStdString();
    // Delete a booster to the recycle bin.
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Parking Garage?");
    view.setCurrentItem(findNode(view, "Parking Garage"));
    tree->miDelEquipmentClick();
    // Move "Bob's Shed" up past the "Office" folder.
    view.setCurrentItem(findNode(view, "Bob's Shed"));
    const int before = view.indexOfTopLevelItem(findNode(view, "Bob's Shed"));
    tree->miMoveUpClick(1);
    const QString local = dump(view);

    load();
    EXPECT_EQ(dump(view), local) << server->Stderr().toStdString();
    EXPECT_EQ(findNode(view, "Parking Garage"), nullptr);
    ASSERT_NE(findNode(view, "Bob's Shed"), nullptr);
    EXPECT_EQ(view.indexOfTopLevelItem(findNode(view, "Bob's Shed")), before - 1);
    EXPECT_EQ(dialogs.Verify(), "");

    // The recycle bin holds the deleted booster.
    QString bin;
    link->SetHandler(0x0D, [&](const QString& s) { bin = s; });
    link->Send("*0Ddemo*");
    ASSERT_TRUE(WaitFor([&] { return !bin.isEmpty(); }));
    EXPECT_TRUE(bin.startsWith("Parking Garage;@OBL020002;@")) << bin.toStdString();
    const QString log = server->Stderr();
    // The server's lines about statements it refused or ignored ("<peer>: 05 ...");
    // a bare "05 " would also match a port number in its start-up line.
    EXPECT_FALSE(log.contains(": 05 ") || log.contains(": 06 ")) << log.toStdString();
}

}  // namespace
