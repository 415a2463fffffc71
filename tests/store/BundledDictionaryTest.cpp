#include "NetD.h"
#include "OrbelError.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "ValueFormat.h"
#include "QtGTest.h"
#include "StoreTestUtil.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The dictionary the build produces loads through the real database layer
// and answers the lookups the windows rely on.
TEST(BundledDictionary, LoadsAndAnswers)
{
    ResetPublicState();
    QStringList errors;
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH), [&](const QString& e) { errors << e; });
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(Public().Settings.SoftWareVerNumber.isEmpty());
    ASSERT_NO_THROW(Public().Dict.Load(db.qryLocal()));

    const TDictionaries& d = Public().Dict;
    EXPECT_EQ(d.lstEquipmentType.size(), 19);
    for (int type = 1; type <= 19; ++type) EXPECT_FALSE(Public().Dict.EquipmentTypeToName(type).isEmpty()) << type;
    EXPECT_EQ(Public().Dict.GetMapCommFlag("02").isEmpty(), false);
    EXPECT_EQ(Public().Dict.GetResponseFlag("00").isEmpty(), false);
    EXPECT_FALSE(d.lstParameterHint1.empty());
    EXPECT_EQ(Public().Dict.ParamNameToCode("0410", "OFF"), 0);
    EXPECT_EQ(Public().Dict.ParamNameToCode("0410", "ON"), 1);
    EXPECT_EQ(d.lstCodeNameParam.value("0309").size(), 7);

    // The discovery reply resolves for type 01 with every object named.
    const TCommPackList items = ResolveCommPack("04030001" "07010178563412" "04020101", "01");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].DestContent, "1");
    EXPECT_EQ(items[1].DestContent, "12345678");
    EXPECT_EQ(items[2].DestContent, "1");

    // Segments stand in ascending type order, so a reader finds a type at a
    // glance (the loader only refuses a type given twice).
    for (auto it = d.lstParamProperty.cbegin(); it != d.lstParamProperty.cend(); ++it) {
        for (qsizetype i = 1; i < it->Names.size(); ++i)
            EXPECT_LT(it->Names[i - 1].Type, it->Names[i].Type) << it.key().toStdString();
    }
}

// A broken copy of the dictionary: the message names the file, the table
// and the row (with its key) where the load stopped, and what was wrong.
TEST(BundledDictionary, LoadErrorsNameFileTableAndRow)
{
    using storetest::RunOn;
    using storetest::RowsOf;
    struct Case {
        const char* what;
        const char* spoil;
        QStringList expected;  // parts of the message
    };
    const QString source = QStringLiteral(ORBEL_LOCALDATA_PATH);
    const QString params = QString::number(RowsOf(source, "select * from ParamProperty").size() + 1);
    const QString row0003 =
        QString::number(RowsOf(source, "select ParamCode from ParamProperty").indexOf(QStringLiteral("0003")) + 1);
    const QString firstRule = RowsOf(source, "select ParameterCode from ParameterHint").value(0);
    const Case cases[] = {
        {"missing table", "drop table CommError", {"table CommError: ", "no such table: CommError"}},
        {"duplicate code", "insert into ParamProperty select * from ParamProperty where ParamCode = '0003'",
         {"table ParamProperty, row " + params + " (ParamCode '0003'): Duplicates not allowed"}},
        {"bad integer", "update ParameterHint set KeyNum = '' where rowid = (select min(rowid) from ParameterHint)",
         {"table ParameterHint, row 1 (ParameterCode '" + firstRule.left(40),
          "column KeyNum: '' is not a valid integer value"}},
        {"missing column", "alter table ResponseFlag drop column Name",
         {"table ResponseFlag, row 1 (KeyNum '", "Field 'Name' not found"}},
        {"name segment without its end", "update ParamProperty set Name = '01*Brava5:Type' where ParamCode = '0003'",
         {"table ParamProperty, row " + row0003 + " (ParamCode '0003'): column Name: Name is not a series of "
          "TT*Model:Display name;& segments: '01*Brava5:Type'"}},
        {"reversed range rule",
         "update ParameterHint set KeyNum = 1, ValueRange = '>=<=:31 0;' "
         "where rowid = (select min(rowid) from ParameterHint)",
         {"table ParameterHint, row 1 (ParameterCode '", "range '31 0' is reversed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPublicState();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("LocalData.mdb"));
        ASSERT_TRUE(QFile::copy(source, file));
        RunOn(file, {{QString::fromLatin1(c.spoil), {}}});
        TdmNet db(file);
        try {
            Public().Dict.Load(db.qryLocal());
            ADD_FAILURE() << "loaded";
        } catch (const TAppError& e) {
            EXPECT_TRUE(e.Message().startsWith(file + ": ")) << e.Message().toStdString();
            for (const QString& part : c.expected)
                EXPECT_TRUE(e.Message().contains(part)) << e.Message().toStdString() << "\n  lacks: " << part.toStdString();
        }
    }
}

}  // namespace
