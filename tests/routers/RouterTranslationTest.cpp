// The router list under a translator: its window, its boxes and the file's
// refusals all come from Qt's translation.
#include "routers/RouterManagementF.h"
#include "tests/common/Controls.h"
#include "tests/common/TranslationMark.h"
#include "widgets/DialogService.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RouterTranslation, WindowBoxesAndRefusalsAreTranslated)
{
    const TMarkingTranslator translator;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("RouterFile.txt");
    const TRouterFile file(path, TCodePage());
    TfrmRouterManagement frm(file, nullptr);
    frm.show();
    EXPECT_EQ(UnmarkedTexts(&frm).join(QLatin1Char('\n')), "");

    {
        TDialogRecorder dialogs;
        dialogs.Expect(TDialogKind::Information, TMarkingTranslator::Mark() + "Please enter name.");
        Ctl<QPushButton>(&frm, "btnAdd")->click();
        Ctl<QPushButton>(&frm, "btnSave")->click();
        EXPECT_EQ(dialogs.Verify(), "");
    }
    // A refusal names its field in a whole sentence of its own.
    EXPECT_EQ(RouterFieldsError("n", " h", ""), TMarkingTranslator::Mark() + "The host cannot begin or end with a blank.");
    TRouterLine line;
    line.Name = "Lab";
    line.Host = "10.0.0.1";
    EXPECT_EQ(line.InfoText(), "»Name:Lab»   Host:10.0.0.1»   Describe:");

    QFile binary(path);
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    binary.write(QByteArray("1A#@*&h#@*%\x01\r\n"));
    binary.close();
    QString error;
    file.Read(&error);
    EXPECT_TRUE(TMarkingTranslator::Marked(error)) << error.toStdString();
}
