// The texts the lower layers make for the windows (refusals, errors) go
// through translation; the English stays as it was, and what code compares
// (a refused field's key) stays English in every language.
#include "channels/CodePage.h"
#include "channels/ServerMessages.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "store/IniFile.h"
#include "tests/common/KnownTextTranslator.h"
#include "tests/common/QtGTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Turns a thrown TAppError into its message text. A conversion that wrongly succeeds gives "<no
// error>", which no case expects, so it fails the comparison; an exception of another type passes
// through.
QString ConversionError(const std::function<void()>& convert)
{
    try {
        convert();
    } catch (const TAppError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

TEST(LowerTexts, GoThroughTranslationAndKeepTheirEnglish)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("ClientConfig.ini"));
    {
        // The inner scope closes the file, and so writes it out, before the settings case reads
        // it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Set]\nServerIp=\x01\n");
    }
    struct TCase {
        const char* What;
        // A function and not a finished string: each call builds the text anew, so the one table
        // serves before, during and after the translator's life.
        std::function<QString()> Text;
        QString English;
        QString Translated;
    };
    // Each pair of brackets in Translated marks one translated text. "[[Folder name] cannot
    // contain ';@'.]" has two, because the name was translated before it was put into the
    // sentence; "Email" and "UserName" are not in the translator's lists and come through bare.
    const TCase cases[] = {
        {"separator", [] { return ServerText::Refusal(ServerMessage::FolderName, QStringLiteral("a;@b")); },
         "Folder name cannot contain ';@'.", "[[Folder name] cannot contain ';@'.]"},
        {"asterisk", [] { return ServerText::Refusal(QStringLiteral("Email"), QStringLiteral("a*b")); },
         "Email cannot contain '*' char.", "[Email cannot contain '*' char.]"},
        {"empty code", [] { return ServerMessage::Relay(QString(), "02", "0403", "x").Refusal; },
         "Orbel ID code cannot be empty.", "[[Orbel ID code] cannot be empty.]"},
        {"recovery join",
         [] { return ServerMessage::RecoverPassword({"UserName", "bob%@"}, {"Email", "b@x"}).Refusal; },
         "UserName cannot end with '%@'.", "[UserName cannot end with '%@'.]"},
        {"code page", [] { return TCodePage::UnknownNameMessage(QStringLiteral("%2x")); },
         "The setting \"CodePage\" names the unknown code page \"%2x\". Known code pages: Windows-1252, ISO-8859-1, "
         "UTF-8. Windows-1252 is used.",
         "[The setting \"CodePage\" names the unknown code page \"%2x\". Known code pages: Windows-1252, ISO-8859-1, "
         "UTF-8. Windows-1252 is used.]"},
        {"number", [] { return ConversionError([] { StrToFloat(QStringLiteral("1,5")); }); },
         "'1,5' is not a valid floating point value", "['1,5' is not a valid floating point value]"},
        {"settings file", [&] { return TIniFile(ini).ReadError(); },
         ini + " cannot be read: it is not a text file (control character 0x01 in line 2)",
         "[" + ini + " cannot be read: [it is not a text file (control character 0x01 in line 2)]]"},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.Text(), c.English) << c.What;
    {
        // The translator lives only to the end of this block. Its lists hold the source texts with
        // their placeholders, under the context that each is looked up in; a wording changed in
        // one place only would come back without brackets.
        TKnownTextTranslator translator(
            {{"ServerText",
              {"%1 cannot contain '%2'.", "%1 cannot contain '*' char.", "%1 cannot be empty.",
               "%1 cannot end with '%@'.", "Folder name", "Orbel ID code"}},
             {"TCodePage",
              {"The setting \"CodePage\" names the unknown code page \"%1\". Known code pages: %2. Windows-1252 is used."}},
             {"DataType", {"'%1' is not a valid floating point value"}},
             {"TIniFile", {"%1 cannot be read: %2", "it is not a text file (control character %1 in line %2)"}}});
        for (const TCase& c : cases) EXPECT_EQ(c.Text(), c.Translated) << c.What;
        // The key the windows compare stays the English one.
        EXPECT_EQ(ServerMessage::Relay(QString(), "02", "0403", "x").Field, ServerMessage::OrbelIdCode);
    }
    // The English must return, so a text that was kept from the translated pass would fail here.
    for (const TCase& c : cases) EXPECT_EQ(c.Text(), c.English) << c.What << " once the translator is gone";
}

}  // namespace
