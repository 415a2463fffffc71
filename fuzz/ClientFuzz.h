#pragma once
// The part of the main window that handles server messages, put together
// for the fuzz targets: the equipment tree, the page list with the page
// engine, the relay and the server link's dispatcher, wired the way the main
// window wires them. One client lives for the whole run; each input starts
// from a fresh tree and relay.
//
// An input is a short script, then the server's stream of messages. The
// script is the text before the first "*", which the receiver skips anyway.
// Its characters, in order:
//   S      (first character only) logged in as the super user "root",
//          otherwise as the ordinary user "demo"
//   0-9    the user selects the n-th node of the tree (tree order, wrapping)
//   b      the user presses "Create Folder" (ordinary user only: the super
//          user has no such button)
//   m      "Create Folder" from the context menu, when the menu offers it
//   q      the query button of the page shown
//   [hex]  that data unit handed to the relay as a query of the current booster
//   c      relayed frames come without check code and flags: the target adds
//          them, so changed frame bodies get past the check
//   .      the next message is dispatched
// The messages left after the script are dispatched at the end; "15" goes to
// the super user only, as the server sends it. After every
// step the tree must have the shape of its kind and the alarm list its form;
// a request must be cut into chunks that add up to what was asked.
#include "widgets/DialogService.h"
#include "mainwindow/EquipmentTree.h"
#include "protocol/FrameCodec.h"
#include "channels/MessageFraming.h"
#include "store/NetD.h"
#include "pages/PageBuilder.h"
#include "mainwindow/PageEngine.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "mainwindow/Relay.h"
#include "channels/ServerLink.h"
#include "mainwindow/TypeForms.h"

#include <QApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ClientFuzz {

// Stops the run with the reason on stderr, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "client fuzz: %s %s\n", what, qUtf8Printable(detail));
    std::abort();
}

// Every box is answered at once: Yes, and "New" for an input box.
class TAnsweringDialogs : public TDialogService {
public:
    void Information(const QString&, const QString&) override { ++Boxes; }
    void Error(const QString&, const QString&) override { ++Boxes; }
    TDialogAnswer Confirm(const QString&, const QString&, TConfirmButtons) override
    {
        ++Boxes;
        return TDialogAnswer::Yes;
    }
    QString InputBox(const QString&, const QString&, const QString&, bool& ok) override
    {
        ++Boxes;
        ok = true;
        return QStringLiteral("New");
    }
    QString PasswordBox(const QString&, const QString&, bool& ok) override
    {
        ok = false;
        return {};
    }
    QString OpenFile(const QString&, const QString&) override { return {}; }
    QString SaveFile(const QString&, const QString&, const QString&) override { return {}; }
    int Boxes = 0;
};

// Which message handlers a target registers.
enum THandlers : unsigned {
    TreeLoads = 1,      // "10", "15"
    OnlineStates = 2,   // "12"
    Relayed = 4,        // "01"
    CreateFolder = 8,   // "07"
};

// The small tree a target starts from when it does not load its own: a
// top-level booster, a folder with two boosters, another booster, an empty
// folder; for the super user the same rows for two users, one suspended.
inline QString RowA(const QString& user, const QString& folder, const QString& code, const QString& name,
                    const QString& type)
{
    return QStringList{user, folder, code, name, QStringLiteral(" Main St"), QStringLiteral("2024-01-01 10:00:00"),
                       type}
        .join(QStringLiteral(";@"));
}

inline QString SampleRowsA(const QString& user)
{
    const QString c = user.left(1).toUpper();
    return QStringList{RowA(user, {}, c + "1", "Lobby", "01"), RowA(user, "Hall", {}, {}, {}),
                       RowA(user, "Hall", c + "2", "Dock A", "04"), RowA(user, {}, c + "3", "Roof", "03"),
                       RowA(user, "Hall", c + "4", "Dock B", "05"), RowA(user, "Empty", {}, {}, {})}
        .join(QStringLiteral("##@@"));
}

inline QString SampleRowsB()
{
    auto rowB = [](const QString& user, const QString& state, const QString& folder, const QString& name,
                   const QString& code, const QString& type) {
        return QStringList{user, state, folder, name, code, type, QStringLiteral(" Main St")}.join(
            QStringLiteral(";@"));
    };
    return QStringList{rowB("demo", "0", {}, "Lobby", "D1", "01"), rowB("demo", "0", "Hall", {}, {}, {}),
                       rowB("demo", "0", {}, "Roof", "D3", "03"),  rowB("field", "1", {}, "Lobby", "F1", "01"),
                       rowB("field", "1", "Hall", {}, {}, {})}
        .join(QStringLiteral("##@@"));
}

class TClient final : public TEquipmentTreeHost, public TRelayHost, public TPageEngineHost {
public:
    TClient(unsigned handlers, bool preload) : m_handlers(handlers), m_preload(preload), m_engine(this), m_forms(&m_engine)
    {
        m_forms.Prepare();
        SetDialogService(&m_dialogs);
        // The re-login and restart replies change the login or raise boxes:
        // not what these targets are about.
        m_link.RemoveHandler(0x16);
        m_link.RemoveHandler(0x50);
        // The tree's requests are recorded as sent, without a server.
        m_link.SetSendHook([this](const QString&) {
            ++m_sent;
            return true;
        });
    }

    void Run(const uint8_t* data, size_t size)
    {
        const QString input = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
        const qsizetype star = input.indexOf(QLatin1Char('*'));
        const QString script = star < 0 ? input : input.left(star);
        const bool super = script.startsWith(QLatin1Char('S'));
        const bool addCheckCode = script.contains(QLatin1Char('c'));
        reset(super);

        // The stream split as the dispatcher splits it, then handed over one
        // message at a time.
        QList<QString> messages;
        if (star >= 0) {
            TServerBuffer buffer;
            buffer.Append(input.mid(star));
            for (;;) {
                int code = 0;
                QString payload;
                const TTakeResult r = buffer.Take(code, payload);
                if (r == TTakeResult::Incomplete) break;
                if (r != TTakeResult::Message) continue;
                if (code == 0x01 && addCheckCode) payload = withCheckCode(payload);
                messages << QLatin1Char('*') + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper() +
                                payload + QLatin1Char('*');
            }
        }
        qsizetype next = 0;
        auto dispatch = [&] {
            if (next >= messages.size()) return;
            m_engine.timIntervalClick().stop();  // time passes between messages
            askFor(messages[next]);
            m_link.RecServerPackStr.Append(messages[next++]);
            m_link.timRecPackageTimer();
            m_link.RecServerPackStr.Clear();
            check();
        };
        for (qsizetype i = super ? 1 : 0; i < script.size(); ++i) {
            const QChar c = script[i];
            if (c.isDigit()) {
                selectNth(c.digitValue());
            } else if (c == QLatin1Char('b')) {
                if (!super) m_tree->miCreateFolderClick(true);
            } else if (c == QLatin1Char('m')) {
                if (m_tree->PopupMenuState().CreateFolder) m_tree->miCreateFolderClick(false);
            } else if (c == QLatin1Char('q')) {
                m_engine.timIntervalClick().stop();
                if (QWidget* page = PageOfCurrentType(); page && m_siteShown) PressQueryButton(page);
            } else if (c == QLatin1Char('[')) {
                const qsizetype end = script.indexOf(QLatin1Char(']'), i);
                if (end < 0) break;
                SendDataToAdd(QStringLiteral("02"), script.mid(i + 1, end - i - 1));
                i = end;
            } else if (c == QLatin1Char('.')) {
                dispatch();
            }
            check();
        }
        while (next < messages.size()) dispatch();
        if (Trace()) dump();
    }

    // CLIENT_FUZZ_TRACE=1: the tree, the alarm list and the log after each
    // input, on stderr (to see what a seed or a reproducer reaches).
    static bool Trace()
    {
        static const bool on = qEnvironmentVariableIsSet("CLIENT_FUZZ_TRACE");
        return on;
    }

    // TEquipmentTreeHost
    void SendMessage(const QString&) override { ++m_sent; }
    void HideSite() override { m_siteShown = false; }
    void BoosterSelected(const TBoosterSelection& booster) override
    {
        m_siteShown = true;
        hideAllPages();
        TDevicePage* page = m_forms.PageOfType(booster.Type);
        if (page && page->pnParam1()) {
            page->pnParam1()->show();
            m_engine.UsualTextClear(page->pnParam1(), false);
        }
        const TCacheReplay replay = m_relay->ReplayCache(booster.Code);
        if (!replay.QueryReply && booster.Online && page && page->pnParam1()) PressQueryButton(page->pnParam1());
    }
    void CurrentBoosterState(const QString& type, bool online, bool query) override
    {
        TDevicePage* page = m_forms.PageOfType(type);
        if (!page || !page->pnParam1()) return;
        hideAllPages();
        page->pnParam1()->show();
        if (query) m_engine.OperateQueryParameter(page->pnParam1());
        else if (!online) m_engine.UsualTextClear(page->pnParam1(), false);
    }
    int PageCount() override { return TTypeForms::EntryCount; }

    // TRelayHost
    bool SendServerMessage(const QString&) override
    {
        ++m_sent;
        return true;
    }
    TLocalBase* LocalChannel() override { return nullptr; }
    QWidget* PageOfCurrentType() override
    {
        TDevicePage* page = m_forms.PageOfType(Public().Booster.OperateEquipmentType);
        return page ? page->pnParam1() : nullptr;
    }
    QWidget* PageOfType(const QString& type) override
    {
        TDevicePage* page = m_forms.PageOfType(type);
        return page ? page->pnParam1() : nullptr;
    }
    QString BoosterType(const QString& code) override
    {
        for (QTreeWidgetItemIterator it(&m_view); *it; ++it)
            if (TEquipmentTree::IsBooster(*it) && TEquipmentTree::NodeCode(*it) == code)
                return TEquipmentTree::NodeData(*it).section(QLatin1Char('@'), 1).left(2);
        return QString();
    }
    bool PageAreaVisible() override { return m_siteShown; }
    void PressQueryButton(QWidget* pnParam1) override
    {
        for (TDevicePage* p : m_forms.BuiltPages())
            if (p->pnParam1() == pnParam1) {
                p->QueryClick();
                return;
            }
    }
    void StopIntervalClick() override { m_engine.timIntervalClick().stop(); }
    void AlarmReading(const QString& code, const QString& content)
    {
        m_tree->TreeIconCheckShow(code, content);
    }
    void CommInfoHint(const QString& s, quint32) override
    {
        if (Trace()) std::fprintf(stderr, "log %s\n", qUtf8Printable(s));
    }

    // TPageEngineHost
    void SendDataToAdd(const QString& flag, const QString& dictate) override
    {
        const QStringList chunks = TRelay::SplitDictate(dictate, Public().Counters.MaxPackageLen);
        if (!chunksAreTheRequest(dictate, chunks)) Fail("chunks are not the request:", dictate);
        m_relay->SendDataToAdd(flag, dictate);
    }

    // The relay's rule: a request that fits goes whole; otherwise its
    // objects (each as long as its first two digits say) go in order,
    // the blanks after each object trimmed, and a tail too short for an
    // object, or after a length that is no positive number, is left out.
    static bool chunksAreTheRequest(const QString& dictate, const QStringList& chunks)
    {
        if (chunks.size() == 1 && chunks[0] == dictate) return true;
        qsizetype at = 0;  // in the request
        for (const QString& chunk : chunks) {
            qsizetype p = 0;
            while (p < chunk.size()) {
                bool ok = false;
                const int n = chunk.mid(p, 2).toInt(&ok, 16);
                if (!ok || n <= 0) return false;
                const QString object = chunk.mid(p, 2 * qsizetype(n));
                if (QStringView(dictate).mid(at, object.size()) != object) return false;
                p += object.size();
                at += object.size();
                while (at < dictate.size() && dictate[at].isSpace()) ++at;
            }
        }
        // After an object the rest is trimmed at both ends.
        const QString tail = at > 0 ? dictate.mid(at).trimmed() : dictate.mid(at);
        bool ok = false;
        const int n = tail.left(2).toInt(&ok, 16);
        return tail.size() <= 5 || !ok || n <= 0;
    }
    QWidget* CurrentPage() override { return m_siteShown ? PageOfCurrentType() : nullptr; }

private:
    void reset(bool super)
    {
        // The tree stays: a new one would paint new icons, and Qt's pixmap
        // cache would grow by them on every input.
        m_relay.reset();
        if (!m_tree) m_tree = std::make_unique<TEquipmentTree>(&m_view, *this);
        // Requests the last input left open are not answered in this one.
        m_link.EndRequests();
        m_view.clear();
        m_tree->lstUserEquipmentTable.clear();
        m_tree->lstAllUserEquipmentTable.clear();
        m_tree->lstAllEquipmentRegisterTable.clear();
        m_tree->ClearAlerts();
        hideAllPages();
        m_engine.timIntervalClick().stop();
        m_engine.timRepeatQuery().stop();
        m_engine.timAlarmFlash().stop();
        m_siteShown = false;

        TPublicState& p = Public();
        p.Login = TLoginState{};
        p.Login.RemoteMode = true;
        p.Login.SuperUser = super;
        p.Login.OperateUserName = super ? QStringLiteral("root") : QStringLiteral("demo");
        p.Login.SuperOperateUserName = super ? QStringLiteral("root") : QString();
        p.Booster = TCurrentBooster{};
        p.Counters.MaxPackageLen = 500;
        m_super = super;

        m_relay = std::make_unique<TRelay>(this, &m_engine);
        QObject::connect(m_relay.get(), &TRelay::alarmReading, [this](const QString& code, const QString& content) {
            AlarmReading(code, content);
        });
        QObject::connect(m_relay.get(), &TRelay::logLine, [this](const QString& s, quint32 c) { CommInfoHint(s, c); });
        for (int code : {0x01, 0x07, 0x10, 0x12, 0x15}) m_link.RemoveHandler(code);
        m_tree->Register(m_link);
        AttachRelay(m_link, *m_relay);
        if (!(m_handlers & TreeLoads)) {
            m_link.RemoveHandler(0x10);
            m_link.RemoveHandler(0x15);
        }
        // The server answers "15" to the super user only; "10" comes to
        // both (the super user's refresh of one user).
        if (!super) m_link.RemoveHandler(0x15);
        if (!(m_handlers & OnlineStates)) m_link.RemoveHandler(0x12);
        if (!(m_handlers & Relayed)) m_link.RemoveHandler(0x01);
        if (!(m_handlers & CreateFolder)) m_link.RemoveHandler(0x07);

        if (m_preload) {
            if (super) {
                m_tree->ServerCdsLoadAllUserEquipment1(SampleRowsA(QStringLiteral("demo")) + QStringLiteral("##@@") +
                                                       SampleRowsA(QStringLiteral("field")));
                m_tree->ServerCdsLoadAllUserEquipment2(SampleRowsB());
            } else {
                m_tree->ServerCdsLoadUserEquipment(SampleRowsA(QStringLiteral("demo")));
            }
            check();
        }
    }

    // A tree load in the stream answers a load the client asked for: the
    // request goes out first (a load nobody asked for is dropped unread).
    void askFor(const QString& message)
    {
        const int code = message.mid(1, 2).toInt(nullptr, 16);
        if (code == 0x10 && !m_super && !m_link.Pending().HasPending(0x10)) m_tree->LoadUserTreeView(QStringLiteral("demo"));
        if (code == 0x15 && m_super)
            m_link.SendRequest(QStringLiteral("*15*"),
                               TRequestRecord::For(0x15, 0x15).With(ServerMessage::SubCode, message.mid(3, 2)));
    }

    void dump() const
    {
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&m_view)); *it; ++it)
            std::fprintf(stderr, "%*s%s [%d] %s\n", 2 * TEquipmentTree::NodeLevel(*it), "",
                         qUtf8Printable((*it)->text(0)), TEquipmentTree::NodeIcon(*it),
                         qUtf8Printable(TEquipmentTree::NodeData(*it)));
        for (const QString& entry : m_tree->AlertImages()) std::fprintf(stderr, "alarm %s\n", qUtf8Printable(entry));
        std::fprintf(stderr, "sent %d, boxes %d, package size %d\n", m_sent, m_dialogs.Boxes,
                     Public().Counters.MaxPackageLen);
    }

    void hideAllPages()
    {
        for (TDevicePage* page : m_forms.BuiltPages())
            if (page->pnParam1()) page->pnParam1()->hide();
    }

    void selectNth(int n)
    {
        QList<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(&m_view); *it; ++it) nodes << *it;
        if (!nodes.isEmpty()) m_view.setCurrentItem(nodes[n % nodes.size()]);
    }

    // The frame of a relayed payload wrapped in flags with its check code,
    // escaped as a unit sends it; the payload as it was when it has no frame.
    static QString withCheckCode(const QString& payload)
    {
        const qsizetype caret = payload.indexOf(QLatin1Char('^'));
        const qsizetype hash = caret < 0 ? -1 : payload.indexOf(QLatin1Char('#'), caret + 1);
        if (hash < 0) return payload;
        QString body;
        for (QChar ch : QStringView(payload).mid(caret + 1, hash - caret - 1))
            if (ch.isDigit() || (ch.toUpper() >= QLatin1Char('A') && ch.toUpper() <= QLatin1Char('F')))
                body += ch.toUpper();
        if (body.size() % 2) body.chop(1);
        try {
            const QString crc = GetCRC16(body);
            QByteArray bytes;
            const QString frame = QStringLiteral("7E") + body + crc.mid(2, 2) + crc.left(2) + QStringLiteral("7E");
            return payload.left(caret + 1) + SendTransFormatBuf(frame, bytes) + payload.mid(hash);
        } catch (...) {
            return payload;
        }
    }

    // The shape of each kind of tree, and the form of the alarm list.
    void check() const
    {
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&m_view)); *it; ++it) {
            const QTreeWidgetItem* node = *it;
            const int level = TEquipmentTree::NodeLevel(node);
            const int icon = TEquipmentTree::NodeIcon(node);
            const int parentIcon = TEquipmentTree::NodeIcon(node->parent());
            const QString text = node->text(0);
            if (TEquipmentTree::IsBooster(node)) {
                const QString data = TEquipmentTree::NodeData(node);
                if (icon != TEquipmentTree::IconOffline && icon != TEquipmentTree::IconOnline &&
                    icon != TEquipmentTree::IconAlarm)
                    Fail("booster with the icon of another kind:", text);
                if (node->childCount() > 0) Fail("booster with children:", text);
                if (data.indexOf(QLatin1Char('@')) <= 0) Fail("booster without a code:", data);
                const bool inFolder = parentIcon == TEquipmentTree::IconFolder;
                const bool placed = m_super ? (level == 1 && parentIcon >= TEquipmentTree::IconUser &&
                                               parentIcon <= TEquipmentTree::IconUserSuspended) ||
                                                  (level == 2 && inFolder)
                                            : level == 0 || (level == 1 && inFolder);
                if (!placed) Fail("booster out of place:", text);
            } else if (icon == TEquipmentTree::IconFolder) {
                const bool placed = m_super ? level == 1 : level == 0;
                if (!placed) Fail("folder out of place:", text);
            } else if (icon == TEquipmentTree::IconUser || icon == TEquipmentTree::IconUserSuspended) {
                if (!m_super || level != 0) Fail("user node out of place:", text);
            } else {
                Fail("node of no kind:", text);
            }
        }
        if (!m_tree) return;
        for (const QString& entry : m_tree->AlertImages()) {
            const qsizetype hash = entry.indexOf(QLatin1Char('#'));
            const qsizetype semi = entry.indexOf(QLatin1Char(';'), hash + 1);
            if (hash < 0 || semi < 0) Fail("alarm entry of no form:", entry);
            if (qMin<qsizetype>((semi - hash - 1) / 5, 86) != entry.size() - semi - 1) Fail("alarm states do not match the codes:", entry);
        }
    }

    unsigned m_handlers;
    bool m_preload;
    bool m_super = false;
    bool m_siteShown = false;
    int m_sent = 0;
    TAnsweringDialogs m_dialogs;
    QTreeWidget m_view;
    TPageEngine m_engine;
    TTypeForms m_forms;
    TServerLink m_link;
    std::unique_ptr<TEquipmentTree> m_tree;
    std::unique_ptr<TRelay> m_relay;
};

// Qt for widgets without a display, and the bundled dictionary. Both stay
// until the process ends: destroyed at exit, in whatever order, the
// database's connection would outlive the application object.
inline void Initialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(*argc, *argv);
    static auto* db = new TdmNet(QStringLiteral(ORBEL_LOCALDATA_PATH));
    (void)app;
    Public().Dict.Load(db->qryLocal());
}

// One client for the whole run, kept until the process ends.
inline TClient& Client(unsigned handlers, bool preload)
{
    static auto* client = new TClient(handlers, preload);
    return *client;
}

}  // namespace ClientFuzz

// Allocations Qt's font machinery keeps for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libQt6Gui.so\nleak:libQt6Core.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace ClientFuzz {

}  // namespace ClientFuzz
