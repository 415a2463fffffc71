#pragma once
// The equipment tree of the main window in remote mode: loading it from the
// server's replies, online and alarm icons, folder and booster edits, search,
// and the context-menu rules. The payloads are read and the statements built
// in channels/TreeMessages; this class keeps the view.
// The tree widget is owned by the caller's layout; the main window supplies
// what the tree needs through TEquipmentTreeHost.
#include "channels/PendingRequests.h"
#include "channels/TreeMessages.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QVector>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QKeyEvent;
class QMouseEvent;
class TServerLink;
class TNodeIndex;

// What the page engine needs when a booster becomes current.
struct TBoosterSelection {
    QString Code;
    QString Type;     // two hex digits
    QString Name;
    QString Address;  // trimmed
    bool Online = false;
};

// Which items of the tree's context menu show for the selected node.
struct TTreeMenuState {
    bool TestParameterVisible = false;
    bool TestParameterEnabled = false;
    bool EditBooster = false;
    bool DeleteBooster = false;
    bool AntennaVisible = false;
    bool AntennaEnabled = false;
    bool RebootVisible = false;
    bool RebootEnabled = false;
    bool RestoreVisible = false;
    bool RestoreEnabled = false;
    bool MoveUp = false;
    bool MoveDown = false;
    bool MoveOutOfFolder = false;
    bool MoveIntoFolder = false;
    bool AddBooster = false;
    bool CreateFolder = false;
    bool DeleteFolder = false;
    bool Refresh = false;
    bool RecycleBin = false;
    bool Suspend = false;
    bool SuspendChecked = false;
    bool Search = false;
};

// A booster code as a hash key: a view of a string kept elsewhere, compared
// inline (the hashes are looked up for every item of a message).
struct TCodeKey {
    QStringView Code;
    // Kept with the key: a probe compares hashes first and reads the code's
    // characters (elsewhere in memory) only on a match.
    size_t Hash;
    TCodeKey(QStringView code) : Code(code), Hash(qHash(code, QHashSeed::globalSeed())) {}
    friend bool operator==(TCodeKey a, TCodeKey b)
    {
        // Codes are short: a loop the compiler inlines beats a library call.
        if (a.Hash != b.Hash || a.Code.size() != b.Code.size()) return false;
        const char16_t* x = a.Code.utf16();
        const char16_t* y = b.Code.utf16();
        for (qsizetype i = 0; i < a.Code.size(); ++i)
            if (x[i] != y[i]) return false;
        return true;
    }
    friend size_t qHash(TCodeKey k, size_t /*seed: the global one, already in Hash*/ = 0) { return k.Hash; }
};

class TEquipmentTreeHost {
public:
    virtual ~TEquipmentTreeHost() = default;
    // Sends one complete server message.
    virtual void SendMessage(const QString& message) = 0;
    // pnSite hidden: no booster is current.
    virtual void HideSite() {}
    // A booster node was selected; the current-booster globals are set.
    virtual void BoosterSelected(const TBoosterSelection& /*booster*/) {}
    // An online-state message named the current booster. `query`: its page
    // should be queried (online, and not already shown online with this type).
    virtual void CurrentBoosterState(const QString& /*type*/, bool /*online*/, bool /*query*/) {}
    // The number of device pages (equipment types 1 to this select a page).
    virtual int PageCount() { return 19; }
    // One communication log line (0x0000FF red, 0xFFFFFF the default colours).
    virtual void CommInfoHint(const QString& /*s*/, quint32 /*color*/) {}
};

class TEquipmentTree : public QObject {
    Q_OBJECT
public:
    enum TIcon {
        IconOffline = 0,
        IconOfflineSelected = 1,
        IconOnline = 2,
        IconOnlineSelected = 3,
        IconAlarm = 4,
        IconAlarmSelected = 5,
        IconUser = 6,
        IconUserSuspended = 7,
        IconFolder = 8,
        IconCount = 9
    };

    TEquipmentTree(QTreeWidget* treeView, TEquipmentTreeHost& host, QObject* parent = nullptr);
    ~TEquipmentTree() override;

    // Registers the reply handlers for codes 10, 15, 12 and 07; the loads
    // and "Create Folder" go out on `link` as requests from then on.
    void Register(TServerLink& link);

    QTreeWidget* TreeView() const { return m_tree; }

    // `selectCode`: the booster the load selects when it holds it (else the first node).
    void LoadUserTreeView(const QString& userName, const QString& selectCode = QString());
    void LoadAllTreeView();
    // The loads that replaced the tree so far (each one emits Loaded).
    quint64 Loads() const { return m_loads; }

    // Reply handlers. `request`: the load a "10" answers (a super user's
    // refresh names its user node; without one, an ordinary user's load).
    void ServerCdsLoadUserEquipment(const QString& s, const TRequestRecord& request = {});
    void ServerCdsLoadAllUserEquipment1(const QString& s);
    void ServerCdsLoadAllUserEquipment2(const QString& s);
    void SiteLineState(const QString& s);
    void ServerCdsCreateFolder(const QString& s, const TRequestRecord& request);
    // `report`: the states come from the unit's own report (a change it
    // announces), not from the reply to a query.
    void TreeIconCheckShow(const QString& equipmentCode, const QString& codeContentString, bool report = false);

    // Commands. `fromButton`: the "Create Folder" button (tag 1) rather than
    // the menu item.
    void miCreateFolderClick(bool fromButton);
    void miDelFolderClick();
    void miDelEquipmentClick();
    void miMoveUpClick(int tag);  // 1 up, 2 down
    void miOutofFolderClick();
    void miIntoFolderClick();
    void miSearchSiteClick();
    void miRefreshLoadClick();

    TTreeMenuState PopupMenuState() const;
    static TTreeMenuState MenuStateFor(const QTreeWidgetItem* node, int topLevelCount, bool dictateTest,
                                       bool superUser);

    void TreeViewKeyDown(QKeyEvent* event);
    void TreeViewKeyUp(QKeyEvent* event);
    // The right button selects the node under the pointer before the menu opens.
    void TreeViewMouseDown(QMouseEvent* event);
    void TreeViewChange(QTreeWidgetItem* node);

    // The selected node's text when it is a folder, else empty: where a new
    // booster goes.
    QString SelectedFolder() const;
    // The selected folder node, kept by a request (invalid: none selected).
    QPersistentModelIndex SelectedFolderIndex() const;
    // A booster the server has just added, where it was asked for: in
    // `folder` (its node, or the folder of that name when a load replaced
    // it) or, without a folder name, at the top level; then selected. A
    // booster already shown (a load brought it) is selected, not doubled;
    // a folder no longer shown gets nothing (the next load shows it).
    QTreeWidgetItem* AddBoosterNode(const QString& name, const QString& data, const QPersistentModelIndex& folder,
                                    const QString& folderName);

    // The nodes of the booster `code` get its new name and address (an edit
    // the server took); false when no node has the code.
    bool RenameBooster(const QString& code, const QString& name, const QString& address);
    // Every booster shown offline (the link is down).
    void MarkAllOffline();
    // Selects the booster's first node, opening the folders above it, as a
    // click on it would. False when no node has the code.
    bool SelectBooster(const QString& code);

    // The boosters as the tree shows them now, in its order: in the super
    // user's tree the top nodes are the users, otherwise every node is
    // `userName`'s. A booster in nested folders is in the innermost one.
    static QList<TTreeBooster> Boosters(const QTreeWidget* tree, bool superUser, const QString& userName);

    // Node helpers.
    static int NodeIcon(const QTreeWidgetItem* node);
    static QString NodeData(const QTreeWidgetItem* node);
    static void SetNodeData(QTreeWidgetItem* node, const QString& data);
    static QString NodeCode(const QTreeWidgetItem* node);
    // What hovering a node shows, since a narrow tree cuts names: its full
    // name; for a booster also its type's name and install address, one a line.
    static QString NodeToolTip(const QString& text, const QString& data);
    static bool IsBooster(const QTreeWidgetItem* node);
    static int NodeLevel(const QTreeWidgetItem* node);
    void SetNodeIcon(QTreeWidgetItem* node, int normal, int selected);
    const QIcon& Icon(int index) const { return m_icons[index]; }

    QList<TUserEquipmentField> lstUserEquipmentTable;
    QList<TUserEquipmentField> lstAllUserEquipmentTable;
    QList<TEquipmentRegisterField> lstAllEquipmentRegisterTable;
    // The alarm entries, each code + "#" + the type's alarm codes + ";" + a
    // state per code, in the order of their codes.
    QStringList AlertImages() const;
    // Forgets every alarm entry; a booster shown in alarm returns to online
    // and AlarmStateChanged says so, so the dock forgets it too.
    void ClearAlerts();
    int kFolderTag = 0;

signals:
    // A load replaced the boosters (all offline, no alarm known).
    void Loaded();
    // An edit added, removed, moved or renamed a booster; states stay.
    void NodesEdited();
    // An online-state message was applied; the items are views of it, valid
    // during the call only.
    void OnlineStatesApplied(const QList<TreeMessages::TOnlineItem>& items);
    // A booster's alarm state (a "1" among its states) turned.
    void AlarmStateChanged(const QString& code, bool alarm, bool report);
    void AllMarkedOffline();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A message the user asked for may go; else its refusal is shown.
    bool mayCarry(const ServerMessage::TMessage& message) const;
    // Sends a message the user asked for, or shows its refusal.
    void send(const ServerMessage::TMessage& message);
    // Sends a message that follows a reply; a refusal goes to the log.
    void sendAfterReply(const ServerMessage::TMessage& message);
    // Sends a request over the link with its record (without a link, as a
    // plain message). False when nothing went out.
    bool request(const QString& text, TRequestRecord record);
    void takePackageSize(const QString& text);

    // A node not yet in the tree, text, data and icons set.
    QTreeWidgetItem* newNode(const QString& text, const QString& data, int normal, int selected);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, const QString& data, int normal,
                             int selected);
    QTreeWidgetItem* copyNode(QTreeWidgetItem* node, QTreeWidgetItem* parent);
    void selectNode(QTreeWidgetItem* node);
    void selectFirst();
    // Selects the booster `code` among `nodes` and their children; false when none has it.
    bool selectBooster(const QList<QTreeWidgetItem*>& nodes, const QString& code);
    QList<QTreeWidgetItem*> boosterNodes() const;
    // Every booster node leaves the index before a load clears the tree
    // (faster than one by one as each node goes).
    void clearTree();

    QTreeWidget* m_tree;
    TEquipmentTreeHost& m_host;
    QVector<QIcon> m_icons;
    TServerLink* m_link = nullptr;
    // Counts the loads that replaced the tree: a folder asked for before
    // one has lost its place.
    quint64 m_loads = 0;
    // An online booster's alarm states: the type's alarm codes + ";" + a
    // state per code, shared with the dictionary until a state changes.
    struct TAlarmCodes;
    // An entry stays when its booster goes offline, only no longer active:
    // a fleet going offline and online again frees and makes no strings.
    struct TAlert {
        QString Code;
        QString Image;
        const TAlarmCodes* Codes;  // where each code of the image's list stands
        bool Active = true;
        bool Alarm = false;  // a "1" among its states: its nodes show the alarm icon
        // The booster's first node as the node index had it at a generation,
        // so a message does not look the code up a second time.
        QTreeWidgetItem* Node = nullptr;
        quint64 NodeGeneration = 0;
    };
    QTreeWidgetItem* firstNode(TAlert* alert, QStringView code);
    QList<TAlert*> m_itemAlerts;  // a message's items' entries while it is applied
    quint64 m_alertsVersion = 0;  // counts entries added and removed: kept pointers stay good while it stands
    const TAlarmCodes* alarmCodes(const QString& image);
    // One per alarm list seen; the alerts point at them.
    QHash<QString, std::shared_ptr<const TAlarmCodes>> m_alarmCodes;
    QHash<TCodeKey, TAlert> m_alerts;  // by code, a view of its Code
    std::unique_ptr<TNodeIndex> m_nodes;  // the booster nodes by code
    TreeMessages::TOnlineStates m_stateBuffer;  // its list's capacity, kept between messages
    TreeMessages::TPackageSize m_packageSize;
};
