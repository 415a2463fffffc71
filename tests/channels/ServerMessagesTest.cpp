/*
 * Checks the texts composed for the server as whole strings, so a changed code, separator or field
 * order fails. Most calls stand in a table that pairs a deferred composer with its outcome: either
 * a Text framed by '*', or a Refusal with the Field to blame. One loop runs the rows and compares
 * the outcome. Messages without arguments and the SQL carriers 05 and 06, whose statements are
 * pieced together with TStatement, have tests of their own. The order in which fields are examined
 * counts too: a row with several bad fields expects one particular name.
 */
#include "tests/common/QtGTest.h"
#include "channels/ServerMessages.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace ServerMessage;

// One row fills either Text or Refusal, not both. A member given as {} is a null QString, which
// compares equal to an empty one, so a refused row also proves that Text came back empty.
struct TCase {
    // Label for failure output; it starts with the message code but is not passed to the composer.
    const char* Code;
    // Run inside the loop. Wrapping the call in a lambda lets composers with different argument
    // lists share one table.
    std::function<TMessage()> Compose;
    QString Text;     // expected message, or
    QString Refusal;  // expected refusal
    // The refused field's name alone, the same words that open Refusal; empty when the message is
    // composed.
    QString Field;
};

// Every message code with fields: what goes out, and what a separator in a
// field makes of it (the refusal names the field; nothing is composed).
TEST(ServerMessages, EachCodeComposesItsFieldsOrRefusesTheFirstHoldingASeparator)
{
    // A field is refused for a separator that its own message does not use: 01 sets its parts
    // apart with '@' and '#', yet a name holding '%@%' fails. Single characters of a separator
    // pass, as "Shed #2" and "Bob's; @x" show, and quotes go out unchanged because these messages
    // carry no SQL. In 01 the command and data unit are run together: "02" and "04030001" give
    // "0204030001".
    const TCase cases[] = {
        {"00 user", [] { return OnlineStates(false, "demo"); }, "*0000demo*", {}, {}},
        {"00 super", [] { return OnlineStates(true, "super"); }, "*0001super*", {}, {}},
        {"00 refused", [] { return OnlineStates(true, "a*b"); }, {}, "User name cannot contain '*' char.", "User name"},
        {"01", [] { return Relay("OBL1", "02", "04030001", "Shed #2"); }, "*01OBL1@0204030001#Shed #2*", {}, {}},
        {"01 name", [] { return Relay("OBL1", "02", "0403", "x%@%y"); }, {}, "Booster name cannot contain '%@%'.",
         "Booster name"},
        {"01 code", [] { return Relay("O;@1", "02", "0403", "x"); }, {}, "Orbel ID code cannot contain ';@'.",
         "Orbel ID code"},
        // An empty code would relay to no booster, or a statement match every row without one.
        {"01 no code", [] { return Relay("", "02", "0403", "x"); }, {}, "Orbel ID code cannot be empty.",
         "Orbel ID code"},
        {"02 resume", [] { return UserUseState(false, "bob"); }, "*0200bob*", {}, {}},
        {"02 suspend", [] { return UserUseState(true, "bob"); }, "*0201bob*", {}, {}},
        {"02 refused", [] { return UserUseState(true, "b##@@b"); }, {}, "User name cannot contain '##@@'.",
         "User name"},
        {"07", [] { return CreateFolder("demo", "Bob's; @x"); }, "*07demo;@Bob's; @x*", {}, {}},
        // The folder just typed is named first.
        {"07 both", [] { return CreateFolder("u*", "f;@"); }, {}, "Folder name cannot contain ';@'.", "Folder name"},
        {"07 user", [] { return CreateFolder("u%@%", "f"); }, {}, "User name cannot contain '%@%'.", "User name"},
        {"08", [] { return AddBooster("demo", "Warehouse", "OBL059001", "O'Hara", "Pier 4"); },
         "*08demo;@Warehouse;@OBL059001;@O'Hara;@Pier 4*", {}, {}},
        // The name and address typed are named first, the name before the address.
        {"08 name", [] { return AddBooster("u*", "f;@", "c", "n*", "a*"); }, {}, "Booster name cannot contain '*' char.",
         "Booster name"},
        {"08 address", [] { return AddBooster("u", "f%@%", "c", "n", "a##@@"); }, {},
         "InstallAddress cannot contain '##@@'.", "InstallAddress"},
        {"08 folder", [] { return AddBooster("u", "f%@%", "c", "n", "a"); }, {}, "Folder name cannot contain '%@%'.",
         "Folder name"},
        {"08 no code", [] { return AddBooster("u", "", "", "n", "a"); }, {}, "Orbel ID code cannot be empty.",
         "Orbel ID code"},
        {"09", [] { return Login("demo", "pa'ss"); }, "*09demo;@pa'ss*", {}, {}},
        {"09 user", [] { return Login("de;@mo", "p*"); }, {}, "User name cannot contain ';@'.", "User name"},
        {"09 password", [] { return Login("demo", "p*w"); }, {}, "Password cannot contain '*' char.", "Password"},
        {"0A", [] { return ModifyEquipment("demo", "OBL1", "Bob's", "Main St 1"); }, "*0Ademo;@OBL1;@Bob's;@Main St 1*",
         {}, {}},
        // The name before the address, as the window checks them.
        {"0A both", [] { return ModifyEquipment("demo", "OBL1", "a*", "b*"); }, {},
         "Booster name cannot contain '*' char.", "Booster name"},
        {"0A address", [] { return ModifyEquipment("demo", "OBL1", "a", "b;@c"); }, {},
         "InstallAddress cannot contain ';@'.", "InstallAddress"},
        {"0A no code", [] { return ModifyEquipment("demo", "", "a", "b"); }, {}, "Orbel ID code cannot be empty.",
         "Orbel ID code"},
        {"0D", [] { return RecycleBin("demo"); }, "*0Ddemo*", {}, {}},
        {"0D refused", [] { return RecycleBin("d%@%"); }, {}, "User name cannot contain '%@%'.", "User name"},
        {"04", [] { return RecoverPassword({"UserName", "demo"}, {"Email", "d@x"}); }, "*04demo%@%d@x*", {}, {}},
        {"04 e-mail", [] { return RecoverPassword({"UserName", "demo"}, {"Email", "d;@x"}); }, {},
         "Email cannot contain ';@'.", "Email"},
        // Each field is free of "%@%"; the join is not: "a%@" + "%@%" + ...
        {"04 name forms the separator", [] { return RecoverPassword({"UserName", "a%@"}, {"Email", "d@x"}); }, {},
         "UserName cannot end with '%@'.", "UserName"},
        {"04 e-mail forms a second", [] { return RecoverPassword({"UserName", "a"}, {"Email", "@%d@x"}); }, {},
         "Email cannot start with '@%'.", "Email"},
        {"04 halves that stay apart", [] { return RecoverPassword({"UserName", "a%"}, {"Email", "@d%@x"}); },
         "*04a%%@%@d%@x*", {}, {}},
        {"0B", [] { return ModifyPassword({"UserName", "demo"}, {"Old", "o'1"}, {"New", "n2"}); }, "*0Bdemo;@o'1;@n2*",
         {}, {}},
        {"0B new", [] { return ModifyPassword({"UserName", "demo"}, {"Old", "o"}, {"New", "n%@%"}); }, {},
         "New cannot contain '%@%'.", "New"},
        {"0C", [] { return ModifyDetails({"U", "demo"}, {"E", "d@x"}, {"P", "5"}, true, {"F", "Shop"}); },
         "*0Cdemo;@d@x;@5;@1;@Shop*", {}, {}},
        {"0C from", [] { return ModifyDetails({"U", "demo"}, {"E", "d@x"}, {"P", "5"}, false, {"F", "a##@@"}); }, {},
         "F cannot contain '##@@'.", "F"},
        {"0E", [] { return Register({"U", "new"}, {"P", "pw"}, {"E", "n@x"}, {"T", "5"}, false, {"F", ""}); },
         "*0Enew;@pw;@n@x;@5;@0;@*", {}, {}},
        {"0E phone", [] { return Register({"U", "new"}, {"P", "pw"}, {"E", "n@x"}, {"T", "5*"}, true, {"F", ""}); },
         {}, "T cannot contain '*' char.", "T"},
        {"10", [] { return UserEquipment("demo"); }, "*10demo*", {}, {}},
        {"10 refused", [] { return UserEquipment("de*mo"); }, {}, "User name cannot contain '*' char.", "User name"},
        {"16", [] { return Relogin("super", "s3cret"); }, "*16super;@s3cret*", {}, {}},
        {"16 refused", [] { return Relogin("super", "s;@"); }, {}, "Password cannot contain ';@'.", "Password"},
    };
    for (const TCase& c : cases) {
        // Each row is composed once, and its four results are compared with EXPECT, so a failing
        // row does not hide the rows after it.
        const TMessage m = c.Compose();
        EXPECT_EQ(m.Text, c.Text) << c.Code;
        EXPECT_EQ(m.Refusal, c.Refusal) << c.Code;
        EXPECT_EQ(m.Field, c.Field) << c.Code;
        // Refused() has to agree with the refusal text: true exactly when the row expects one.
        EXPECT_EQ(m.Refused(), !c.Refusal.isEmpty()) << c.Code;
    }
}

// These take no arguments, so there is no field to refuse, and the results are compared directly
// instead of through Text.
TEST(ServerMessages, FixedTexts)
{
    EXPECT_EQ(AllUserEquipment(), "*1501*");
    EXPECT_EQ(AllTopLevelItems(), "*1502*");
    EXPECT_EQ(KeepAlive(), "*417E123456787E*");
    EXPECT_EQ(RestartServerComputer(), "*5001*");
}

// Values are quoted with their single quotes doubled; statements are joined
// by ";@"; a value holding a separator refuses the whole message, named by
// its field, wherever it stands.
TEST(ServerMessages, StatementsQuoteTheirValuesAndRefuseASeparatorInAny)
{
    // The constructor's text is used as it stands; Value() takes the field's name for a refusal
    // and then the value to quote. o'neil goes in as 'o''neil', which SQL reads back as o'neil.
    TStatement a(QStringLiteral("delete from T where UserName = "));
    a.Value(UserName, "o'neil");
    TStatement b(QStringLiteral("update T set FolderClassify = "));
    // An empty value is accepted and becomes the two quotes '' in the text. Sql() then continues
    // the same statement, so the where clause lands after the value.
    b.Value(FolderName, "").Sql(QStringLiteral(" where X = 1"));
    EXPECT_EQ(Statements({a, b}).Text, "*05delete from T where UserName = 'o''neil';@update T set FolderClassify = "
                                       "'' where X = 1*");
    // The list above took copies, so a still holds its full statement and can be composed again,
    // this time alone under 06.
    EXPECT_EQ(SwapCondition(a).Text, "*06delete from T where UserName = 'o''neil'*");

    TStatement bad(QStringLiteral("delete from T where FolderClassify = "));
    // Quoting cannot contain this value: statements are joined by ";@", so whatever follows it
    // would read as a second statement.
    bad.Value(FolderName, "x';@delete from T --");
    // The bad statement stands last, first and alone. Text must be empty each time, so the good
    // statement a is not sent by itself.
    for (const TMessage& m : {Statements({a, bad}), Statements({bad, a}), SwapCondition(bad)}) {
        EXPECT_TRUE(m.Text.isEmpty());
        EXPECT_EQ(m.Refusal, "Folder name cannot contain ';@'.");
        EXPECT_EQ(m.Field, "Folder name");
    }
}

}  // namespace
