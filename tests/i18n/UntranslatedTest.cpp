// No text a user sees is left outside tr(). Under the pseudo translation
// (every text lupdate finds in the sources shown as "[text]") the windows
// are opened and every visible text is walked: window titles, labels,
// buttons, check boxes, group boxes, tabs, menus and their actions, table
// and tree headers, placeholders. Each text with letters outside brackets
// that is not a value (a name from the server or the dictionary, a number,
// a code, a unit) is a miss; the test lists them all.
#include "tests/app/ClientAppFixture.h"
#include "accounts/FindPasswordF.h"
#include "accounts/ModifyPasswordF.h"
#include "accounts/RegistF.h"
#include "fleet/FleetDock.h"
#include "protocol/FrameCodec.h"
#include "tools/MapDataResolveF.h"
#include "tools/ResolveF.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTranslator>

namespace {

// The texts that are data: every text of the bundled dictionary (parameter,
// type and enumeration names are shown as the file has them).
QSet<QString> DictionaryTexts()
{
    QSet<QString> texts;
    const QString name = QStringLiteral("untranslated-dictionary");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(ORBEL_LOCALDATA_PATH));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery tables(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), db);
            QStringList names;
            while (tables.next()) names << tables.value(0).toString();
            for (const QString& table : std::as_const(names)) {
                QSqlQuery rows(QStringLiteral("SELECT * FROM \"%1\"").arg(table), db);
                while (rows.next())
                    for (int c = 0; c < rows.record().count(); ++c)
                        if (rows.value(c).typeId() == QMetaType::QString) texts << rows.value(c).toString().trimmed();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return texts;
}

// What is left of a text once its translated parts are taken out is a
// value when its words are only codes, acronyms (band names), units and
// hexadecimal numbers.
bool ValueLike(const QString& rest)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z\\x{00B0}][A-Za-z0-9_]*"));
    static const QRegularExpression code(QStringLiteral("^(0x[0-9A-Fa-f]+|[0-9A-F]*[0-9][0-9A-F]*|[A-Z][A-Z0-9]+|dBm|dB|[kMG]?Hz|m?[AVW]|s|ms|x)$"));
    for (auto it = word.globalMatch(rest); it.hasNext();)
        if (!code.match(it.next().captured()).hasMatch()) return false;
    return true;
}

}  // namespace

class Untranslated : public ClientAppFixture {
protected:
    void SetUp() override
    {
        ClientAppFixture::SetUp();
        ASSERT_TRUE(pseudo.load(QStringLiteral(ORBEL_PSEUDO_QM))) << ORBEL_PSEUDO_QM;
        QCoreApplication::installTranslator(&pseudo);
        values = DictionaryTexts();
        values << QStringLiteral("Orbel Remote Monitoring and Control System") << QStringLiteral("Orbel Fleet");
        // A band's name, kept as it is in every language like PCS or AWS.
        values << QStringLiteral("Cellular");
    }
    void TearDown() override
    {
        ClientAppFixture::TearDown();
        QCoreApplication::removeTranslator(&pseudo);
        if (!misses.isEmpty())
            ADD_FAILURE() << misses.size() << " texts outside tr():\n" << misses.join('\n').toStdString();
    }

    // The client started in English, so only the pseudo translation is installed.
    static QString Ini(const QString& rest) { return "[Set]\nLanguage=en\n" + rest; }

    // The names the server and the unit gave: the tree's texts, the booster's.
    void learnValues()
    {
        for (QTreeWidgetItemIterator it(app->Main().Tree().TreeView()); *it; ++it)
            for (int c = 0; c < (*it)->columnCount(); ++c) values << (*it)->text(c).trimmed();
        const TCurrentBooster& b = Public().Booster;
        values << b.OperateEquipmentName << b.OperateEquipmentCode << Public().Login.OperateUserName;
    }

    void check(const QString& where, const QObject* what, const QString& raw)
    {
        QString text = Qt::mightBeRichText(raw) ? QTextDocumentFragment::fromHtml(raw).toPlainText() : raw;
        text = text.trimmed();
        if (text.isEmpty() || values.contains(text)) return;
        static const QRegularExpression bracketed(QStringLiteral("\\[[^\\[\\]]*\\]"));
        QString rest = text;
        for (QString before; before != rest;) {
            before = rest;
            rest.replace(bracketed, QStringLiteral(" "));
        }
        if (!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")))) return;
        for (const QString& v : std::as_const(values))
            if (v.size() > 2) rest.replace(v, QStringLiteral(" "));
        if (ValueLike(rest)) return;
        const QString miss = QStringLiteral("%1: %2 %3: \"%4\"")
                                 .arg(where, QString::fromLatin1(what->metaObject()->className()), what->objectName(), raw);
        if (!misses.contains(miss)) misses << miss;
    }

    void walkMenu(const QString& where, const QMenu* menu)
    {
        check(where, menu, menu->title());
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu()) walkMenu(where, a->menu());
            else check(where, a, a->text());
        }
    }

    // Every visible text of a shown window, and its menus (also those only
    // popped up on a click: their actions are all walked).
    void walk(QWidget* window)
    {
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
        const QString where = window->objectName();
        check(where, window, window->windowTitle());
        for (const QMenu* menu : window->findChildren<QMenu*>()) walkMenu(where, menu);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || qobject_cast<QMenu*>(w)) continue;
            if (auto* l = qobject_cast<QLabel*>(w)) check(where, l, l->text());
            if (auto* b = qobject_cast<QAbstractButton*>(w)) check(where, b, b->text());
            if (auto* g = qobject_cast<QGroupBox*>(w)) check(where, g, g->title());
            if (auto* e = qobject_cast<QLineEdit*>(w)) check(where, e, e->placeholderText());
            if (auto* d = qobject_cast<QDockWidget*>(w)) check(where, d, d->windowTitle());
            if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i) check(where, t->parent() ? t->parent() : t, t->tabText(i));
            if (auto* bar = qobject_cast<QMenuBar*>(w))
                for (const QAction* a : bar->actions())
                    if (a->menu()) walkMenu(where, a->menu());
            if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
                for (int i = 0; i < h->count(); ++i)
                    if (!h->isSectionHidden(i))
                        check(where, h->parent() ? h->parent() : h,
                              h->model()->headerData(i, h->orientation()).toString());
        }
    }
    // A dialog of the client opened without its own loop, walked, closed.
    void walkDialog(QDialog* dialog)
    {
        dialog->open();
        walk(dialog);
        dialog->reject();
    }

    QTranslator pseudo;
    QSet<QString> values;
    QStringList misses;
};

TEST_F(Untranslated, RemoteModeWindows)
{
    TPeerProcess server;
    beforeLogin = [this] {
        walk(&app->Login());
        walkDialog(&app->Login().RegistWindow());
        walkDialog(&app->Login().FindPasswordWindow());
    };
    quint16 port = 0;
    ASSERT_TRUE(StartDemoServer(server, port, dir.filePath("server.db"))) << server.Stderr().toStdString();
    ASSERT_NO_FATAL_FAILURE(start(Ini("RemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(port) +
                                      "\nUserName=demo\n")));
    beforeLogin();
    Ctl<QLineEdit>(app->Login(), "edtPassword")->setText("demo1234");
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); }, 8000)) << dialogs.Verify().toStdString();
    TfrmMain& main = app->Main();
    QTreeWidget* tree = main.Tree().TreeView();
    ASSERT_TRUE(WaitFor([&] { return !tree->findItems("Lobby", Qt::MatchExactly | Qt::MatchRecursive).isEmpty(); }));
    tree->setCurrentItem(tree->findItems("Lobby", Qt::MatchExactly | Qt::MatchRecursive).first());
    learnValues();
    walk(&main);

    main.findChild<QAction*>("miModifyEquipment")->trigger();
    main.PropertyWaitEnded();
    walk(&app->ModifyEquipment());
    app->ModifyEquipment().reject();
    walkDialog(&app->RecycleEquipment());
    walkDialog(&app->AddEquipment());
    walkDialog(&app->ModifyPasswordWindow());

    app->HistoryWindow().FormShow(app->HistorySites());
    walkDialog(&app->HistoryWindow());
    walkDialog(&app->Trend());
    app->Report().FormShow();
    walkDialog(&app->Report());
    app->RssiPosition().FormShow();
    walkDialog(&app->RssiPosition());

    TfrmResolve resolve(&main);
    resolve.ShowFor(QString::fromLatin1(EquipmentPropertyQuery));
    walk(&resolve);
    Ctl<QPushButton>(resolve, "btnResolvePack")->click();
    Ctl<QPushButton>(resolve, "btnMapPack")->click();
    if (auto* unit = resolve.findChild<TfrmMapDataResolve*>("frmMapDataResolve"); unit && unit->isVisible())
        walk(unit);
    resolve.close();
}

TEST_F(Untranslated, LocalModeWindows)
{
    TPeerProcess unit;
    const QString pty = dir.filePath("ttyOrbel");
    ASSERT_TRUE(unit.Start({"unit", "--pty", pty, "--type", "01", "--code", "DEMO0001", "--site", "ABCDEF", "--equip",
                            "1", "--db", ORBEL_LOCALDATA_PATH}));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pty); })) << unit.Stderr().toStdString();
    ASSERT_NO_FATAL_FAILURE(start(Ini("RemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n")));
    walk(&app->Login());
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Public().Booster.OperateEquipmentCode == "DEMO0001"; }, 10000))
        << unit.Stderr().toStdString();
    app->Main().Engine().timIntervalClick().stop();
    learnValues();
    walk(&app->Main());
}
