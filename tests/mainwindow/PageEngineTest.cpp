/*
 * Checks TPageEngine on small pages built in code: querying and setting parameters, showing
 * values, clearing, layout and timers. The engine calls back into TRecordingHost, which notes
 * requests instead of sending them. A control takes part by its object name, which holds the
 * parameter code after a prefix such as edt, and by its Tag, where 0 takes it out. A blue font
 * marks a value waiting to be sent. Once a request has gone out, further queries and sets are held
 * off until timIntervalClickTimer has run, so tests that send more than once call it in between.
 */
#include "pages/ControlName.h"
#include "widgets/DialogService.h"
#include "protocol/HexText.h"
#include "store/NetD.h"
#include "mainwindow/PageEngine.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "widgets/Widgets.h"
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

struct TSent {
    QString Flag;
    QString Data;
};

// Takes the place of the main window and records the engine's calls, so a test can count requests
// and read their flag and data. Page and AutoRefresh are answers the test prepares before the
// engine asks for them.
class TRecordingHost : public TPageEngineHost {
public:
    void SendDataToAdd(const QString& flag, const QString& data) override { Sent.append({flag, data}); }
    void RestartKeepConnect() override { ++KeepAlive; }
    QWidget* CurrentPage() override { return Page; }
    bool AutoRefreshOn() override { return AutoRefresh; }
    void PressQueryButton(QWidget* page) override { Pressed << page; }

    QList<TSent> Sent;
    int KeepAlive = 0;
    // Null stands for no page showing; the alarm flash handler then leaves its phase alone.
    QWidget* Page = nullptr;
    bool AutoRefresh = false;
    QList<QWidget*> Pressed;
};

// Controls made the way the pages make them: a name and a Tag.
template <class T>
T* Make(QWidget* parent, const QString& name, int tag = 1)
{
    // The parent owns the control, so tests hold plain pointers and the page deletes its controls
    // with itself.
    auto* w = new T(parent);
    w->setObjectName(name);
    SetTag(w, tag);
    return w;
}

QFrame* Panel(QWidget* parent, const QString& name, int tag = 1) { return Make<QFrame>(parent, name, tag); }

QWidget* Tab(QTabWidget* tabs, const QString& name)
{
    // Made without a parent because addTab hands the widget over to the tab widget. No Tag is set
    // on it, and the engine still reaches the controls inside.
    auto* t = new QWidget;
    t->setObjectName(name);
    tabs->addTab(t, name);
    return t;
}

QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items, int tag = 1)
{
    auto* c = Make<QComboBox>(parent, name, tag);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection is taken back;
    // otherwise an untouched box would look like one set to OFF.
    c->setCurrentIndex(-1);
    return c;
}

// The engine reads blue as entered but not yet sent: a set picks blue controls, while a displayed
// value or a clearing puts the normal text colour back.
void Blue(QWidget* w) { SetFontColor(w, TColors::clBlue); }

QWidget* panelOff(QWidget* parent) { return Panel(parent, "pnOff", 0); }

class PageEngineTest : public ::testing::Test {
protected:
    // The dictionary is loaded once for the whole suite, since the tests read it and do not change
    // it.
    static void SetUpTestSuite()
    {
        ResetPublicState();
        s_db = std::make_unique<TdmNet>(QStringLiteral(ORBEL_LOCALDATA_PATH));
        Public().Dict.Load(s_db->qryLocal());
        // A 60-byte parameter, longer than any the bundled units have.
        TParameterRecord big;
        big.DataType = TDataType::String;
        big.UnitCode = "00";
        // 0x3C is 60 and counts the whole unit, its length byte and two code bytes included, so 57
        // bytes are left for the value.
        big.Len = 0x3C;
        Public().Dict.lstParamProperty.insert("0AAA", big);
    }
    static void TearDownTestSuite() { s_db.reset(); }

    void SetUp() override
    {
        // The range rule test switches to type 12 and the spacing test to local mode. Public()
        // outlives a test, so both settings are put back here for the next one.
        Public().Booster.OperateEquipmentType = "01";
        Public().Login.RemoteMode = true;
        root = std::make_unique<QFrame>();
        root->setObjectName("pnParam1");
        SetTag(root.get(), 1);
    }

    // Runs one query and returns its data unit. The spacing is ended first, or a query made soon
    // after another would be ignored and nothing recorded.
    QString QueryOnce()
    {
        engine.timIntervalClickTimer();
        host.Sent.clear();
        engine.OperateQueryParameter(root.get());
        EXPECT_EQ(host.Sent.size(), 1);
        // A query with nothing to ask for still sends an empty string, so a missing request needs
        // a text of its own.
        if (host.Sent.isEmpty()) return "<none>";
        EXPECT_EQ(host.Sent[0].Flag, "02");
        return host.Sent[0].Data;
    }

    void Show(const QString& code, const QString& value, const QString& hint = {}, quint8 alert = 0)
    {
        engine.WindowValueShow(root.get(), 1, code, value, hint, alert);
    }

    static inline std::unique_ptr<TdmNet> s_db;
    // Destruction runs backwards through these members: the page goes first, then the engine, then
    // the host whose address the engine was given. Keep the host ahead of the engine.
    TRecordingHost host;
    TPageEngine engine{&host};
    std::unique_ptr<QFrame> root;
};

// ------------------------------------------------------------------ query

TEST_F(PageEngineTest, QueryListsVisibleDictionaryCodesInWalkOrder)
{
    QWidget* r = root.get();
    Make<QLineEdit>(r, "edt0470");
    Make<QLineEdit>(r, "edt0471ff");         // nine characters: displayed, never queried
    Make<QLabel>(r, "lbl0354");              // labels are queried
    Make<TShape>(r, "shp0354");              // shapes never
    Make<QLineEdit>(r, "edt0472")->hide();   // hidden
    Make<QLineEdit>(r, "edt0473", 0);        // Tag 0
    // The same code stands on tabB below. It is asked for once, at the very end, which shows that
    // the request came from there and not from this panel.
    Make<QLineEdit>(panelOff(r), "edt0450"); // inside a Tag 0 panel
    Make<QPushButton>(r, "btnQuery2");       // not a code
    Make<QLineEdit>(r, "edt9999");           // not in the dictionary
    Make<QLineEdit>(r, "edt0471b");          // eight characters: queried like the first
    auto* cx = Make<TcxPageControl>(r, "cxPageControl1");
    Make<QLineEdit>(Tab(cx, "tab1"), "edt0410");
    Make<QLineEdit>(Tab(cx, "tab2"), "edt054B");
    auto* pc = Make<TPageControl>(r, "PageControl1");
    Make<QLineEdit>(Tab(pc, "tabA"), "edt0541");
    Make<QLineEdit>(Tab(pc, "tabB"), "edt0450");
    // The second tab becomes the active one, so edt0541 on the first is left out. Both tabs of the
    // TcxPageControl are queried, whichever is in front.
    pc->setCurrentIndex(1);

    // A unit is a length byte, the code with its low byte first, and zeros for the value. 0470
    // gives 04 70 04 00, four bytes in all; 054B has a two-byte value and gives 05 4B 05 00 00.
    EXPECT_EQ(QueryOnce(), QString("04700400" "04540300" "04710400" "04100400" "054B050000" "0550040000"));
}

TEST_F(PageEngineTest, QueryObjectPlaceholderIsCappedAt110Zeros)
{
    Make<QLineEdit>(root.get(), "edt0AAA");
    // The length byte 3C is 60. Less three bytes for length and code, the value has 57 bytes or
    // 114 digits, and the placeholder stops at 110.
    EXPECT_EQ(QueryOnce(), "3CAA0A" + QString(110, '0'));
    EXPECT_EQ(TPageEngine::QueryObject("0450"), "0550040000");
    // A code the dictionary lacks gives an empty string, so joining it to a request adds nothing.
    EXPECT_EQ(TPageEngine::QueryObject("9999"), "");
}

TEST_F(PageEngineTest, QueryClearsFirstAndSendsEvenAnEmptyDataUnit)
{
    auto* e = Make<QLineEdit>(root.get(), "edt9999");
    e->setText("5");
    Blue(e);
    // Tag 11 keeps its text through the clearing that comes before a query, yet its code is still
    // asked for.
    auto* agc = Make<QLineEdit>(root.get(), "edt054E", 11);
    agc->setText("7");
    EXPECT_EQ(QueryOnce(), "044E0500");
    // The edit loses its text and its colour although its code is not in the dictionary and has no
    // part in the request.
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(FontColor(e), TColors::clWindowText);
    EXPECT_EQ(agc->text(), "7");

    delete agc;
    // No control with a known code is left, and the request goes out all the same; QueryOnce
    // checks that exactly one was recorded.
    EXPECT_EQ(QueryOnce(), "");
}

TEST_F(PageEngineTest, RequestSpacingIgnoresQueriesAndSetsUntilTheTimerFires)
{
    auto* e = Make<QLineEdit>(root.get(), "edt0470");
    EXPECT_EQ(engine.timIntervalClick().interval(), TPageEngine::IntervalClickRemoteMs);
    engine.SetIntervalClick(TPageEngine::IntervalClickLocalMs);
    EXPECT_EQ(engine.timIntervalClick().interval(), 300);

    engine.OperateQueryParameter(root.get());
    EXPECT_TRUE(engine.timIntervalClick().isActive());
    EXPECT_TRUE(engine.timRepeatQuery().isActive());
    EXPECT_EQ(engine.timRepeatQuery().interval(), 60000);
    EXPECT_EQ(host.KeepAlive, 1);
    engine.OperateQueryParameter(root.get());
    e->setText("5");
    Blue(e);
    // The edit is blue and holds a valid value, so the spacing is the one thing that stops this
    // set.
    engine.OperateSetParameter(root.get());
    EXPECT_EQ(host.Sent.size(), 1);
    EXPECT_EQ(host.KeepAlive, 1);

    engine.timIntervalClickTimer();
    EXPECT_FALSE(engine.timIntervalClick().isActive());
    engine.OperateSetParameter(root.get());
    ASSERT_EQ(host.Sent.size(), 2);
    EXPECT_EQ(host.Sent[1].Flag, "03");
    EXPECT_TRUE(engine.timIntervalClick().isActive());

    // Local mode: no keep-alive.
    Public().Login.RemoteMode = false;
    engine.timIntervalClickTimer();
    engine.OperateQueryParameter(root.get());
    // The two restarts come from the first query and from the set, both made in remote mode. The
    // third request went out without adding to them.
    EXPECT_EQ(host.KeepAlive, 2);
    EXPECT_EQ(host.Sent.size(), 3);
}

// -------------------------------------------------------------------- set

struct TSetCase {
    const char* Name;
    // Fills a fresh, empty page for the case. Each page differs in which controls are blue,
    // filled, visible or known to the dictionary.
    std::function<void(QWidget*)> Build;
    QString Expected;  // empty: nothing sent
};

TEST_F(PageEngineTest, SetSendsOnlyBlueControls)
{
    const QList<TSetCase> cases = {
        {"blue edit", [](QWidget* r) { auto* e = Make<QLineEdit>(r, "edt0470"); e->setText("5"); Blue(e); },
         "04700405"},
        {"nine-character copy is sent",
         [](QWidget* r) { auto* e = Make<QLineEdit>(r, "edt0471bf"); e->setText("12"); Blue(e); }, "0471040C"},
        {"black edit and empty blue edit are not",
         [](QWidget* r) {
             Make<QLineEdit>(r, "edt0470")->setText("5");
             // Blue but empty: there is no value to send, so the edit is passed over without
             // holding back the others.
             Blue(Make<QLineEdit>(r, "edt0471"));
             auto* e = Make<QLineEdit>(r, "edt0472");
             e->setText("3");
             Blue(e);
         },
         "04720403"},
        {"check boxes 1 and 0",
         [](QWidget* r) {
             auto* on = Make<QCheckBox>(r, "chk0170");
             on->setChecked(true);
             Blue(on);
             auto* pn = Panel(r, "pn0470");
             // An unchecked blue box is sent too, as 0, and standing inside a panel makes no
             // difference.
             Blue(Make<QCheckBox>(pn, "chk0470"));
         },
         "04700101" "04700400"},
        {"combo by its enumeration name",
         [](QWidget* r) {
             auto* c = Combo(r, "cbo0410", {"OFF", "ON"});
             c->setCurrentIndex(1);
             Blue(c);
         },
         "04100401"},
        {"hidden, tag 0 and inactive tab are not",
         [](QWidget* r) {
             auto* hidden = Make<QLineEdit>(r, "edt0470");
             hidden->setText("1");
             Blue(hidden);
             hidden->hide();
             auto* off = Make<QLineEdit>(r, "edt0471", 0);
             off->setText("1");
             Blue(off);
             auto* pc = Make<TPageControl>(r, "PageControl1");
             // tabA is added first and so is the active tab: its 1 goes out as 04 72 04 01, and
             // the 2 on tabB does not.
             auto* a = Make<QLineEdit>(Tab(pc, "tabA"), "edt0472");
             auto* b = Make<QLineEdit>(Tab(pc, "tabB"), "edt0473");
             a->setText("1");
             b->setText("2");
             Blue(a);
             Blue(b);
         },
         "04720401"},
        {"code missing from the dictionary is left out",
         [](QWidget* r) { auto* e = Make<QLineEdit>(r, "edt9999"); e->setText("5"); Blue(e); }, ""},
    };
    for (const TSetCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Replacing the root deletes the previous case's page together with its controls.
        root = std::make_unique<QFrame>();
        SetTag(root.get(), 1);
        c.Build(root.get());
        host.Sent.clear();
        // A case that sent something left the spacing running, and the next set would be ignored
        // without this call.
        engine.timIntervalClickTimer();
        TDialogRecorder dialogs;
        // Unlike a query, a set with nothing in it is not sent; the user is told to enter
        // something instead.
        if (c.Expected.isEmpty()) dialogs.Expect(TDialogKind::Information, "Please input set parameters.");
        engine.OperateSetParameter(root.get());
        EXPECT_EQ(dialogs.Verify(), "");
        if (c.Expected.isEmpty()) {
            EXPECT_TRUE(host.Sent.isEmpty());
            // A set that sends nothing does not start the spacing, so the user can correct the
            // page and press again at once.
            EXPECT_FALSE(engine.timIntervalClick().isActive());
        } else {
            ASSERT_EQ(host.Sent.size(), 1);
            EXPECT_EQ(host.Sent[0].Flag, "03");
            EXPECT_EQ(host.Sent[0].Data, c.Expected);
        }
    }
}

TEST_F(PageEngineTest, RangeRuleRefusalSendsNothingShowsTheHintAndFocusesTheEdit)
{
    root->show();
    // QApplication::focusWidget() reports a widget of the active window, so without this the focus
    // check below could not hold.
    QApplication::setActiveWindow(root.get());
    auto* good = Make<QLineEdit>(root.get(), "edt0471");
    good->setText("5");
    Blue(good);
    auto* bad = Make<QLineEdit>(root.get(), "edt0470");
    bad->setText("40");
    Blue(bad);
    SetControlLabel(bad, "LTE-A Uplink Attenuation");
    // The page is on screen already, and a child added to a visible parent stays hidden until it
    // is shown. A hidden edit would be left out of the set.
    bad->show();
    good->show();

    // The box names the field it refused, then gives the dictionary's hint.
    TDialogRecorder dialogs;
    dialogs.Expect(TDialogKind::Information, "LTE-A Uplink Attenuation: Attenuation must be 0 to 31 dB.");
    // edt0471 comes first and holds a good value, but the refusal of 40 in edt0470 holds back the
    // whole set.
    engine.OperateSetParameter(root.get());
    EXPECT_EQ(dialogs.Verify(), "");
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].Caption, "");
    EXPECT_TRUE(host.Sent.isEmpty());
    EXPECT_FALSE(engine.timIntervalClick().isActive());
    EXPECT_EQ(QApplication::focusWidget(), bad);

    // The Veltra rule applies to type 12 only. A control without a name
    // gets the hint alone.
    SetControlLabel(bad, "");
    Public().Booster.OperateEquipmentType = "12";
    // 25 lies within 0 to 31 and would pass the rule used above; the refusal comes from the 0 to
    // 20 rule for type 12.
    bad->setText("25");
    dialogs.Clear();
    dialogs.Expect(TDialogKind::Information, "Veltra attenuation must be 0 to 20 dB.");
    engine.OperateSetParameter(root.get());
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(host.Sent.isEmpty());
}

// A typed value that does not convert is refused as a range is: the box
// names the field (its label, else the dictionary's name), the field gets
// the focus, and nothing goes out, not even the good values.
TEST_F(PageEngineTest, ConversionRefusalNamesTheFieldAndSendsNothing)
{
    struct Case {
        const char* name;
        const char* label;  // empty: the dictionary's name stands for it
        const char* text;
        const char* shown;
    } cases[] = {
        {"edt0470", "LTE-A Uplink Attenuation", "abc",
         "LTE-A Uplink Attenuation: 'abc' is not a valid floating point value"},
        {"edt0541", "", "abc", "LTE-A Uplink Output Power: 'abc' is not a valid floating point value"},
        {"edt013A", "Server Domain Name", "orbel-monitoring-server.customer-network.example.net",
         "Server Domain Name: 'orbel-monitoring-server.customer-network.example.net' is 52 characters long: "
         "the value holds at most 50"},
        {"edt013A", "Server Domain Name", "\u4E2D.example.net",
         "Server Domain Name: '\u4E2D.example.net' holds '\u4E2D' (U+4E2D), which one byte cannot carry: the value "
         "takes characters up to U+00FF only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root = std::make_unique<QFrame>();
        // A good value ahead of the bad one, to show that a set is not sent in part.
        auto* ok = Make<QLineEdit>(root.get(), "edt0472");
        ok->setText("3");
        Blue(ok);
        auto* e = Make<QLineEdit>(root.get(), c.name);
        SetControlLabel(e, c.label);
        e->setText(QString::fromUtf8(c.text));
        Blue(e);
        // Shown after the controls are made, so they appear together with the page and need no
        // show() of their own.
        root->show();
        QApplication::setActiveWindow(root.get());
        TDialogRecorder dialogs;
        // A failed conversion comes up as an Error box, while a broken range rule gives an
        // Information box.
        dialogs.Expect(TDialogKind::Error, QString::fromUtf8(c.shown));
        engine.OperateSetParameter(root.get());
        EXPECT_EQ(dialogs.Verify(), "");
        EXPECT_TRUE(host.Sent.isEmpty());
        EXPECT_FALSE(engine.timIntervalClick().isActive());
        EXPECT_EQ(QApplication::focusWidget(), e);
    }
}

// Values handed to a set go out as the page's own set would send them: in
// walk order, each code once, whatever the page shows or colours. One value
// refused sends nothing and names its field; no box is shown and the page
// is left as it was.
TEST_F(PageEngineTest, SetValuesSendsGivenValuesUnderThePagesRules)
{
    auto* att = Make<QLineEdit>(root.get(), "edt0470");
    // Stays 3 to the end: SetValues sends the 7 it is given and does not write it into the page.
    att->setText("3");
    SetControlLabel(att, "LTE-A Uplink Attenuation");
    auto* typed = Make<QLineEdit>(root.get(), "edt0471");
    typed->setText("5");
    Blue(typed);  // typed by the user, not among the values
    auto* sw = Combo(root.get(), "cbo0410", {"OFF", "ON"});
    SetControlLabel(sw, "Switch");
    auto* alarm = Make<QCheckBox>(root.get(), "chk0170");
    SetControlLabel(alarm, "Alarm");
    Make<QLineEdit>(root.get(), "edt0472")->hide();
    Make<QLineEdit>(root.get(), "edt9999");

    struct Case {
        const char* Name;
        QHash<QString, QString> Values;
        QString Sent;     // empty: refused
        QString Refusal;
        // Code of the value that was refused; empty when the values were sent or when there were
        // none.
        QString Code;
    };
    // The values come in a QHash, which keeps no order, so the order of the units has to come from
    // the page: edt0470 was made before cbo0410 and goes first, although the first case lists 0410
    // ahead of it.
    const QList<Case> cases = {
        {"walk order, the typed value left out", {{"0410", "ON"}, {"0470", "7"}}, "04700407" "04100401", "", ""},
        {"check box", {{"0170", "1"}}, "04700101", "", ""},
        {"range rule", {{"0410", "ON"}, {"0470", "40"}}, "", "LTE-A Uplink Attenuation: Attenuation must be 0 to 31 dB.", "0470"},
        {"not a choice", {{"0410", "MAYBE"}}, "", "Switch: \"MAYBE\" is not one of its choices", "0410"},
        {"check box takes 0 or 1", {{"0170", "2"}}, "", "Alarm: a check box takes 0 or 1", "0170"},
        {"does not convert", {{"0470", "abc"}}, "", "LTE-A Uplink Attenuation: 'abc' is not a valid floating point value", "0470"},
        {"not in the dictionary", {{"9999", "1"}}, "", "the page cannot set it", "9999"},
        {"nothing", {}, "", "Please input set parameters.", ""},
    };
    TDialogRecorder dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host.Sent.clear();
        // Without this, the case after one that sent would be refused as busy instead of for its
        // own reason.
        engine.timIntervalClickTimer();
        const TPageEngine::TSetOutcome out = engine.SetValues(root.get(), c.Values);
        EXPECT_EQ(out.Sent, !c.Sent.isEmpty());
        EXPECT_EQ(out.Refusal, c.Refusal);
        EXPECT_EQ(out.Code, c.Code);
        // The spacing starts exactly when something was sent, so a refused caller may try again at
        // once.
        EXPECT_EQ(engine.timIntervalClick().isActive(), out.Sent);
        if (c.Sent.isEmpty()) {
            EXPECT_TRUE(host.Sent.isEmpty());
        } else {
            ASSERT_EQ(host.Sent.size(), 1);
            EXPECT_EQ(host.Sent[0].Flag, "03");
            EXPECT_EQ(host.Sent[0].Data, c.Sent);
        }
    }
    // A hidden control does not set its code: the dictionary names it.
    engine.timIntervalClickTimer();
    // The dictionary knows 0472, so a name stands before the colon; for 9999, which it lacks, the
    // bare text came back.
    const TPageEngine::TSetOutcome hidden = engine.SetValues(root.get(), {{"0472", "3"}});
    EXPECT_FALSE(hidden.Sent);
    EXPECT_TRUE(hidden.Refusal.endsWith(": the page cannot set it")) << hidden.Refusal.toStdString();
    EXPECT_FALSE(hidden.Refusal.startsWith(":"));
    // Within the request spacing nothing goes out.
    host.Sent.clear();
    // The refusal just before did not start the spacing, so this set goes out and starts it, and
    // the next one meets it.
    EXPECT_TRUE(engine.SetValues(root.get(), {{"0470", "7"}}).Sent);
    const TPageEngine::TSetOutcome busy = engine.SetValues(root.get(), {{"0470", "8"}});
    EXPECT_FALSE(busy.Sent);
    EXPECT_EQ(busy.Refusal, "Busy, try again in a moment");
    EXPECT_EQ(host.Sent.size(), 1);

    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    EXPECT_EQ(att->text(), "3");
    EXPECT_EQ(FontColor(att), TColors::clWindowText);
    EXPECT_EQ(FontColor(typed), TColors::clBlue);
    EXPECT_EQ(sw->currentIndex(), -1);
    EXPECT_FALSE(alarm->isChecked());
}

// ---------------------------------------------------------------- display

TEST_F(PageEngineTest, DisplayReachesCopiesTabCopiesAndOnlyTheActiveTabOfATPageControl)
{
    QWidget* r = root.get();
    auto* grid = Panel(r, "pnGrid");
    auto* sb = Make<QScrollArea>(grid, "sbGrid");
    auto* content = new QWidget;
    // The scroll area takes over the content widget, which has neither name nor Tag; the display
    // has to pass through it to reach the band.
    sb->setWidget(content);
    auto* band = Panel(content, "pn1", 1);
    auto* edt = Make<QLineEdit>(band, "edt0471");
    auto* copy = Make<QLineEdit>(band, "edt0471ff");
    auto* lbl = Make<QLabel>(band, "lbl0471");
    auto* cx = Make<TcxPageControl>(r, "cxPageControl1");
    auto* tabCopy = Make<QLineEdit>(Tab(cx, "tab1"), "edt0471b");
    auto* tabCopy2 = Make<QLineEdit>(Tab(cx, "tab2"), "edt0471c");
    auto* pc = Make<TPageControl>(r, "PageControl1");
    auto* active = Make<QLineEdit>(Tab(pc, "tabA"), "edt0471d");
    auto* inactive = Make<QLineEdit>(Tab(pc, "tabB"), "edt0471e");
    auto* off = Make<QLineEdit>(r, "edt0471x", 0);
    auto* hidden = Make<QLineEdit>(r, "edt0471y");
    hidden->hide();
    auto* other = Make<QLineEdit>(r, "edt0470");
    // A displayed value replaces a pending one: the text is overwritten and the blue goes back to
    // the normal colour.
    Blue(edt);

    Show("0471", "12");
    for (QLineEdit* e : {edt, copy, tabCopy, tabCopy2, active}) {
        EXPECT_EQ(e->text(), "12") << e->objectName().toStdString();
        EXPECT_EQ(FontColor(e), TColors::clWindowText);
    }
    EXPECT_EQ(lbl->text(), "12");
    for (QLineEdit* e : {inactive, off, hidden, other}) EXPECT_EQ(e->text(), "") << e->objectName().toStdString();

    // Switching the tab is seen at the next display without a rebuild.
    const int builds = engine.IndexBuildCount();
    pc->setCurrentIndex(1);
    Show("0471", "13");
    EXPECT_EQ(inactive->text(), "13");
    EXPECT_EQ(active->text(), "12");
    EXPECT_EQ(engine.IndexBuildCount(), builds);
}

TEST_F(PageEngineTest, ErrorHintPaintsRedAndHidesTheCodesPanel)
{
    QWidget* r = root.get();
    auto* pn = Panel(r, "pn0170");
    auto* chk = Make<QCheckBox>(pn, "chk0170");
    auto* lbl = Make<QLabel>(r, "lbl0170");
    auto* combo = Combo(r, "cbo0410", {"OFF", "ON"});
    // Empty and apart from the combo box: the panel is tied to the code by its name, not by what
    // it contains.
    auto* keep = Panel(r, "pn0410");

    Show("0170", "1", "Parameter error");
    EXPECT_TRUE(pn->isHidden());
    // The value was 1, yet the check box in the hidden panel stays unchecked; the label outside
    // the panel still gets the text.
    EXPECT_FALSE(chk->isChecked());
    EXPECT_EQ(lbl->text(), "1");
    EXPECT_EQ(FontColor(lbl), TColors::clRed);
    EXPECT_EQ(lbl->toolTip(), "Parameter error");

    // Without an error the panel of a code stays as it is.
    Show("0410", "ON");
    EXPECT_FALSE(keep->isHidden());
    EXPECT_EQ(combo->currentText(), "ON");
    EXPECT_EQ(FontColor(combo), TColors::clWindowText);
    Show("0410", "OFF", "E");
    EXPECT_TRUE(keep->isHidden());
    EXPECT_EQ(FontColor(combo), TColors::clRed);

    // The page root itself named after the code.
    auto solo = std::make_unique<QFrame>();
    solo->setObjectName("pn0170");
    // The search for a code's panel covers the root that is passed in as well as the controls
    // below it.
    engine.WindowValueShow(solo.get(), 1, "0170", "1", "E", 0);
    EXPECT_TRUE(solo->isHidden());
}

TEST_F(PageEngineTest, CheckBoxIsCheckedForOneOnly)
{
    auto* chk = Make<QCheckBox>(root.get(), "chk0170");
    for (const auto& [value, checked] : QList<std::pair<QString, bool>>{{"1", true}, {"0", false}, {"ON", false}}) {
        // Starting from the opposite state makes the test fail if the display writes nothing.
        chk->setChecked(!checked);
        Show("0170", value);
        EXPECT_EQ(chk->isChecked(), checked) << value.toStdString();
    }
}

TEST_F(PageEngineTest, LampsByAlertLevelAndNeverForTagThreeOrMore)
{
    struct TCase {
        int Tag;
        quint8 Alert;
        bool Shown;
        quint32 Colour;
    };
    const QList<TCase> cases = {
        {1, 0, true, TColors::clGreen}, {2, 1, true, TColors::clRed}, {1, 2, true, TColors::clYellow},
        {1, 3, true, TColors::clWhite}, {3, 1, false, TColors::clWhite}, {5, 0, false, TColors::clWhite},
        {0, 1, false, TColors::clWhite},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.Tag << " alert " << int(c.Alert));
        root = std::make_unique<QFrame>();
        auto* shp = Make<TShape>(root.get(), "shp0354", c.Tag);
        // Hidden to begin with, so a visible lamp must have been shown by the display. Being
        // hidden does not take a lamp out, as it does an edit.
        shp->hide();
        Show("0354", "Alert", "", c.Alert);
        EXPECT_EQ(!shp->isHidden(), c.Shown);
        EXPECT_EQ(shp->BrushColor(), c.Colour);
        // A coloured lamp has the same colour for pen and brush. A white one has pen 0, whether it
        // was shown at alert 3 or ruled out by its Tag.
        EXPECT_EQ(shp->PenColor(), c.Colour == TColors::clWhite ? 0u : c.Colour);
    }
}

// A page with every kind of control, bands, tabs and copies, for comparing
// the indexed display against the literal walk.
std::unique_ptr<QFrame> MixedPage()
{
    auto page = std::make_unique<QFrame>();
    page->setObjectName("pnParam1");
    QWidget* r = page.get();
    auto* grid = Panel(r, "pnGrid");
    auto* sb = Make<QScrollArea>(grid, "sbGrid");
    auto* content = new QWidget;
    sb->setWidget(content);
    for (int b = 0; b < 4; ++b) {
        auto* band = Panel(content, QString("pn%1").arg(b + 1), b + 1);
        // Band b holds two codes: 0470 and 0471 for the first, up to 0476 and 0477 for the fourth.
        const QString up = HexText::Hex4(0x470 + 2 * b);
        const QString down = HexText::Hex4(0x471 + 2 * b);
        Make<QLineEdit>(band, "edt" + up);
        Make<QLineEdit>(band, "edt" + down + "ff");
        // The Tags run 0, 1, 2, 3, so the lamps of the second and third bands can light and those
        // of the first and fourth cannot.
        Make<TShape>(band, "shp" + up, b % 4)->hide();
        auto* off = Panel(band, QString("pn%1%2").arg(b + 1).arg(2));
        Make<QLabel>(off, "lbl" + down);
        // Each band has a copy of 0410, the third with Tag 0, so one code has several places to
        // reach and one to skip.
        Combo(band, "cbo0410", {"OFF", "ON"}, b == 2 ? 0 : 1);
    }
    auto* pn = Panel(r, "pn0170");
    Make<QCheckBox>(pn, "chk0170");
    Make<TShape>(pn, "shp0170")->hide();
    auto* cx = Make<TcxPageControl>(r, "cxPageControl1");
    auto* t1 = Tab(cx, "tab1");
    Make<QLineEdit>(t1, "edt0470b");
    Panel(t1, "pn0471");
    // Placed inside the panel named after its code, so an error for 0471 hides the panel around
    // this copy.
    Make<QLineEdit>(r->findChild<QWidget*>("pn0471"), "edt0471b");
    Make<QLineEdit>(Tab(cx, "tab2"), "edt0472b");
    auto* pc = Make<TPageControl>(r, "PageControl1");
    Make<QLineEdit>(Tab(pc, "tabA"), "edt0470c");
    Make<QLineEdit>(Tab(pc, "tabB"), "edt0471c");
    return page;
}

// Puts what a display can change into one line per named control: hidden flag, text, check mark,
// lamp colours, font colour and tooltip. Two pages built alike list their controls in the same
// order, so the lists can be compared directly.
QStringList Snapshot(QWidget* page)
{
    QStringList out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty()) continue;
        QString s = w->objectName() + (w->isHidden() ? " hidden" : "");
        if (auto* e = qobject_cast<QLineEdit*>(w)) s += " " + e->text();
        if (auto* l = qobject_cast<QLabel*>(w)) s += " " + l->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) s += " " + c->currentText();
        if (auto* c = qobject_cast<QCheckBox*>(w)) s += c->isChecked() ? " on" : " off";
        if (auto* sh = qobject_cast<TShape*>(w)) s += QString(" %1/%2").arg(sh->BrushColor()).arg(sh->PenColor());
        s += QString(" c%1 t%2").arg(FontColor(w)).arg(w->toolTip());
        out << s;
    }
    return out;
}

// Runs the same random steps on two equal pages, one displayed through the index and one by
// WindowValueShowByWalk, and compares them after each step. The walk is the reference: a mismatch
// means the index did not follow a change of the page.
TEST_F(PageEngineTest, IndexedDisplayMatchesTheWalkWhileThePageChanges)
{
    auto a = MixedPage();
    auto b = MixedPage();
    const QStringList codes = {"0470", "0471", "0472", "0473", "0474", "0475", "0476", "0477", "0410", "0170", "0354"};
    const QStringList names = [&] {
        QStringList n;
        for (QWidget* w : a->findChildren<QWidget*>())
            if (!w->objectName().isEmpty()) n << w->objectName();
        return n;
    }();
    // The fixed seed makes the run repeatable, so a failing step number leads to the same step
    // again.
    QRandomGenerator rnd(7);
    for (int step = 0; step < 600; ++step) {
        // Of the ten numbers, 0 and 1 hide or show a control, 2 switches the tab, and the other
        // seven display a value.
        const int action = rnd.bounded(10);
        if (action < 2) {
            // Hide or show one named control on both pages.
            const QString name = names[rnd.bounded(names.size())];
            const bool hide = rnd.bounded(2) == 0;
            // Some names occur more than once, cbo0410 for one. findChild picks the matching
            // control on both pages because they were built in the same order.
            a->findChild<QWidget*>(name)->setHidden(hide);
            b->findChild<QWidget*>(name)->setHidden(hide);
        } else if (action == 2) {
            const int tab = rnd.bounded(2);
            a->findChild<TPageControl*>()->setCurrentIndex(tab);
            b->findChild<TPageControl*>()->setCurrentIndex(tab);
        } else {
            const QString code = codes[rnd.bounded(codes.size())];
            const QString value = QString::number(rnd.bounded(4));
            const QString hint = rnd.bounded(6) == 0 ? QStringLiteral("E") : QString();
            const quint8 alert = quint8(rnd.bounded(4));
            engine.WindowValueShow(a.get(), 1, code, value, hint, alert);
            engine.WindowValueShowByWalk(b.get(), 1, code, value, hint, alert);
        }
        ASSERT_EQ(Snapshot(a.get()), Snapshot(b.get())) << "step " << step;
    }
    // The one build belongs to page a. Hiding, showing and switching tabs must not cost another,
    // or each display after them would pay for a new walk of the page.
    EXPECT_EQ(engine.IndexBuildCount(), 1);
}

TEST_F(PageEngineTest, IndexFollowsAddedRenamedRetaggedAndDeletedControls)
{
    auto* band = Panel(root.get(), "pn1");
    auto* first = Make<QLineEdit>(band, "edt0470");
    Show("0470", "1");
    EXPECT_EQ(first->text(), "1");

    // Added after the index was built, so the next display has to notice the new child.
    auto* added = Make<QLineEdit>(band, "edt0470b");
    Show("0470", "2");
    EXPECT_EQ(added->text(), "2");

    added->setObjectName("edt0471");
    Show("0470", "3");
    // The rename took the edit out of 0470, so it keeps the 2 while the 3 goes to the first edit
    // alone.
    EXPECT_EQ(added->text(), "2");
    Show("0471", "4");
    EXPECT_EQ(added->text(), "4");

    SetTag(first, 0);
    Show("0470", "5");
    EXPECT_EQ(first->text(), "3");
    SetTag(band, 0);
    // The edit itself is allowed again but its band is not: a Tag 0 on a parent shuts out what is
    // below it, so the 3 stays.
    SetTag(first, 1);
    Show("0470", "6");
    EXPECT_EQ(first->text(), "3");
    // The band is opened again so that the next display goes to where the deleted edit was.
    SetTag(band, 1);

    delete first;
    Show("0470", "7");  // must not touch the deleted edit

    auto* cx = Make<TcxPageControl>(root.get(), "cx");
    // Displayed while the page control has no tabs, so the index is already up to date when the
    // new tab and its edit arrive.
    Show("0472", "x");
    auto* late = Make<QLineEdit>(Tab(cx, "tab1"), "edt0472");
    Show("0472", "8");
    EXPECT_EQ(late->text(), "8");
}

TEST_F(PageEngineTest, DisplayFinishesWhenAWriteChangesThePage)
{
    auto* first = Make<QLineEdit>(root.get(), "edt0470");
    auto* doomed = Make<QLineEdit>(root.get(), "edt0470b");
    auto* last = Make<QLineEdit>(root.get(), "edt0470c");
    // A page handler that removes a later control when the first one changes.
    QObject::connect(first, &QLineEdit::textChanged, [&] { delete doomed; doomed = nullptr; });
    // The edits are written in the order they were made, so doomed is deleted while the display
    // still has it ahead. The display must skip it and go on to last.
    Show("0470", "9");
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(first->text(), "9");
    EXPECT_EQ(last->text(), "9");
}

// ---------------------------------------------------------------- clearing

TEST_F(PageEngineTest, ClearingKeepsTagElevenAndResetsState)
{
    QWidget* r = root.get();
    auto* e = Make<QLineEdit>(r, "edt0470");
    auto* agc = Make<QLineEdit>(r, "edt054E", 11);
    auto* lbl = Make<QLabel>(r, "lbl0354");
    auto* chk = Make<QCheckBox>(r, "chk0170");
    auto* combo = Combo(r, "cbo0410", {"OFF", "ON"});
    auto* shp = Make<TShape>(r, "shp0354");
    auto* pc = Make<TPageControl>(r, "pc");
    auto* a = Make<QLineEdit>(Tab(pc, "tabA"), "edt0471");
    auto* b = Make<QLineEdit>(Tab(pc, "tabB"), "edt0472");
    // Gives the controls something for a clearing to undo. It runs again before the second
    // clearing, which would otherwise find most of the page empty already.
    auto fill = [&] {
        for (QLineEdit* x : {e, agc, a, b}) {
            x->setText("9");
            Blue(x);
        }
        lbl->setText("Alert");
        SetFontColor(lbl, TColors::clRed);
        chk->setChecked(true);
        Blue(chk);
        combo->setCurrentIndex(1);
        Blue(combo);
        shp->SetBrushColor(TColors::clRed);
        shp->show();
    };
    fill();
    // With false, a TPageControl has its active tab cleared and the 9 on tabB stays; with true the
    // other tab is cleared as well.
    engine.UsualTextClear(r, false);
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(FontColor(e), TColors::clWindowText);
    EXPECT_EQ(agc->text(), "9");
    EXPECT_EQ(FontColor(agc), TColors::clBlue);
    EXPECT_EQ(lbl->text(), "");
    EXPECT_EQ(FontColor(lbl), TColors::clWindowText);
    EXPECT_FALSE(chk->isChecked());
    EXPECT_EQ(FontColor(chk), TColors::clWindowText);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_TRUE(shp->isHidden());
    EXPECT_EQ(shp->BrushColor(), TColors::clWhite);
    EXPECT_EQ(a->text(), "");
    EXPECT_EQ(b->text(), "9");

    fill();
    engine.UsualTextClear(r, true);
    EXPECT_EQ(b->text(), "");
}

// ------------------------------------------------------------------ layout

TEST_F(PageEngineTest, InterfaceStyleShowsGridOrTabsOrNeither)
{
    QWidget* r = root.get();
    r->resize(800, 600);
    // The style is matched with the Tag: 1 shows the grid, 2 the tabbed page, and 3 neither. The
    // strip with Tag 3 stays in view in all three cases, and the panel with Tag 0 in none.
    auto* pnGrid = Panel(r, "pnGrid", 1);
    auto* pnPage = Panel(r, "pnPage", 2);
    auto* pnQuerySet = Panel(r, "pnQuerySet", 3);
    auto* other = Panel(r, "pnOther", 0);
    pnGrid->resize(800, 300);
    pnPage->resize(800, 200);
    pnQuerySet->resize(800, 70);
    auto* e = Make<QLineEdit>(Tab(Make<TPageControl>(pnPage, "pc"), "t"), "edt0470");
    Make<QLineEdit>(Tab(pnPage->findChild<TPageControl*>(), "t2"), "edt0471")->setText("x");
    e->setText("5");

    struct TCase {
        int Style;
        bool Grid, Page;
    };
    for (const TCase& c : QList<TCase>{{1, true, false}, {2, false, true}, {3, false, false}}) {
        SCOPED_TRACE(c.Style);
        engine.InterfaceStyle({r}, c.Style);
        EXPECT_EQ(!pnGrid->isHidden(), c.Grid);
        EXPECT_EQ(!pnPage->isHidden(), c.Page);
        EXPECT_FALSE(pnQuerySet->isHidden());
        EXPECT_TRUE(other->isHidden());
        // The panel in view starts at the top and the strip follows right below it, at 300 under
        // the grid or 200 under the tabbed page if their heights are kept.
        QWidget* shown = c.Grid ? pnGrid : c.Page ? pnPage : nullptr;
        if (shown) {
            EXPECT_EQ(shown->y(), 0);
            EXPECT_EQ(pnQuerySet->y(), shown->height());
        }
    }
    // Every tab was cleared.
    EXPECT_EQ(pnPage->findChild<QLineEdit*>("edt0471")->text(), "");

    // A page without pnGrid or pnPage is left alone.
    QFrame plain;
    // Style 1 hides the Tag 2 panel of the page above, so this one staying visible shows that the
    // page was not touched.
    auto* keep = Panel(&plain, "pnX", 2);
    engine.InterfaceStyle({&plain}, 1);
    EXPECT_FALSE(keep->isHidden());
}

struct TBandPage {
    // Owns the whole page; the plain pointers below are good as long as it lives.
    std::unique_ptr<QFrame> Root;
    QWidget* Grid;
    QScrollArea* Scroll;
    QWidget* QuerySet;
    // In the order the bands were made, Tag 3, 1, 2, so Bands[1] is the band with Tag 1.
    QList<QWidget*> Bands;
};

TBandPage BandPage()
{
    TBandPage p;
    p.Root = std::make_unique<QFrame>();
    p.Root->setObjectName("pnParam1");
    p.Root->resize(800, 600);
    p.Grid = Panel(p.Root.get(), "pnGrid", 1);
    p.Scroll = Make<QScrollArea>(p.Grid, "sbGrid");
    auto* content = new QWidget;
    p.Scroll->setWidget(content);
    p.QuerySet = Panel(p.Root.get(), "pnQuerySet", 3);
    // Created out of order: the stack follows the Tags.
    for (int tag : {3, 1, 2}) {
        auto* band = Panel(content, QString("pn%1").arg(tag), tag);
        band->resize(800, 60);
        // Named after its band with a 2 added, pn12 inside pn1; the offset test looks it up by
        // that name.
        auto* offset = Panel(band, QString("pn%1%2").arg(tag).arg(2));
        offset->hide();
        p.Bands << band;
    }
    return p;
}

TEST_F(PageEngineTest, BandCheckBoxShowsHidesAndRestacksInTagOrder)
{
    TBandPage p = BandPage();
    // The Tag of the check box says which band it switches, here the one with Tag 2.
    auto* chk2 = Make<QCheckBox>(p.Root.get(), "chk2", 2);
    chk2->setChecked(false);
    engine.ChkToShowBand(p.Grid, chk2);
    QWidget* b3 = p.Bands[0];
    QWidget* b1 = p.Bands[1];
    QWidget* b2 = p.Bands[2];
    EXPECT_TRUE(b2->isHidden());
    EXPECT_EQ(b1->y(), 0);
    EXPECT_EQ(b3->y(), 60);
    // 50 + 2 x 60 fits with the strip: the grid gets exactly that height.
    EXPECT_EQ(p.Grid->height(), 170);
    EXPECT_EQ(p.QuerySet->y(), 170);
    // The strip takes what is left of the page: 600 - 170 = 430.
    EXPECT_EQ(p.QuerySet->height(), 430);

    chk2->setChecked(true);
    engine.ChkToShowBand(p.Grid, chk2);
    EXPECT_FALSE(b2->isHidden());
    EXPECT_EQ(b1->y(), 0);
    EXPECT_EQ(b2->y(), 60);
    EXPECT_EQ(b3->y(), 120);
    EXPECT_EQ(p.Grid->height(), 230);

    // Too small a page: the strip keeps 70 at the bottom, the grid the rest.
    p.Root->resize(800, 200);
    engine.pnAlignSize(p.Root.get());
    // Three bands ask for 50 + 3 x 60 = 230, but the page has 200. Less 70 for the strip, 130 are
    // left, and the grid is cut to that.
    EXPECT_EQ(p.QuerySet->height(), 70);
    EXPECT_EQ(p.QuerySet->y(), 130);
    EXPECT_EQ(p.Grid->height(), 130);
}

TEST_F(PageEngineTest, BandRestackingReordersABoxLayoutToo)
{
    TBandPage p = BandPage();
    auto* box = new QVBoxLayout(p.Scroll->widget());
    // Added in the order 3, 1, 2, so the first call has to sort them even though no band is
    // hidden.
    for (QWidget* band : p.Bands) box->addWidget(band);
    box->addStretch(1);
    const auto order = [&] {
        QList<int> tags;
        // The stretch at the end is a layout item without a widget and is passed over.
        for (int i = 0; i < box->count(); ++i)
            if (QWidget* w = box->itemAt(i)->widget()) tags << Tag(w);
        return tags;
    };
    auto* chk1 = Make<QCheckBox>(p.Root.get(), "chk1", 1);
    chk1->setChecked(true);
    engine.ChkToShowBand(p.Grid, chk1);
    EXPECT_EQ(order(), (QList<int>{1, 2, 3}));
    chk1->setChecked(false);
    engine.ChkToShowBand(p.Grid, chk1);
    EXPECT_TRUE(p.Bands[1]->isHidden());
    // A hidden band goes behind the visible ones and returns to its place by Tag when it is shown
    // again.
    EXPECT_EQ(order(), (QList<int>{2, 3, 1}));
    chk1->setChecked(true);
    engine.ChkToShowBand(p.Grid, chk1);
    EXPECT_EQ(order(), (QList<int>{1, 2, 3}));
}

TEST_F(PageEngineTest, OffsetToggleFlipsTheSubPanelsOfEveryBand)
{
    TBandPage p = BandPage();
    // The sub panels start hidden, so the first call shows them and the second hides them again.
    engine.ClickToShowOffset(p.Grid);
    for (QWidget* band : p.Bands) EXPECT_FALSE(band->findChild<QWidget*>(band->objectName() + "2")->isHidden());
    engine.ClickToShowOffset(p.Grid);
    for (QWidget* band : p.Bands) EXPECT_TRUE(band->findChild<QWidget*>(band->objectName() + "2")->isHidden());
}

// ------------------------------------------------------------------ timers

TEST_F(PageEngineTest, AlarmFlashBlinksRedAndYellowLampsOnly)
{
    QWidget* r = root.get();
    auto* red = Make<TShape>(r, "shp0354");
    red->SetBrushColor(TColors::clRed);
    auto* yellow = Make<TShape>(r, "shp0358");
    yellow->SetBrushColor(TColors::clYellow);
    auto* green = Make<TShape>(r, "shp035A");
    green->SetBrushColor(TColors::clGreen);
    // Red, but inside a Tag 0 panel, so the flash passes it by.
    auto* skipped = Make<TShape>(Panel(r, "pnOff", 0), "shp035C");
    skipped->SetBrushColor(TColors::clRed);
    auto* cx = Make<TcxPageControl>(r, "cx");
    auto* onTab = Make<TShape>(Tab(cx, "t2"), "shp035D");
    Tab(cx, "t1");
    onTab->SetBrushColor(TColors::clRed);

    engine.timAlarmFlashTimer();  // no page showing: nothing
    EXPECT_EQ(engine.AlarmFlashPhase(), 0);
    host.Page = r;
    engine.timAlarmFlashTimer();
    EXPECT_EQ(engine.AlarmFlashPhase(), 1);
    // The lamps go dark on the tick that brings the phase back to 0 and return on the tick that
    // makes it 1, which is why two ticks come before the first check.
    engine.timAlarmFlashTimer();
    EXPECT_EQ(engine.AlarmFlashPhase(), 0);
    EXPECT_TRUE(red->isHidden());
    EXPECT_TRUE(yellow->isHidden());
    EXPECT_TRUE(onTab->isHidden());
    EXPECT_FALSE(green->isHidden());
    EXPECT_FALSE(skipped->isHidden());
    engine.timAlarmFlashTimer();
    EXPECT_FALSE(red->isHidden());
    EXPECT_FALSE(yellow->isHidden());
    EXPECT_EQ(engine.timAlarmFlash().interval(), 900);
}

TEST_F(PageEngineTest, RefreshTickPressesTheQueryButtonWhenSwitchedOn)
{
    engine.timRepeatQueryTimer();
    host.Page = root.get();
    // A page is showing now, but auto refresh is still off, so the tick presses nothing.
    engine.timRepeatQueryTimer();
    EXPECT_TRUE(host.Pressed.isEmpty());
    host.AutoRefresh = true;
    engine.timRepeatQueryTimer();
    EXPECT_EQ(host.Pressed, QList<QWidget*>{root.get()});
}

}  // namespace
