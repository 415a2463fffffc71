/*
 * Serves dictionary rows from hash tables through the query interface the dictionary loads from,
 * and builds one filled sample. Rows go in first; opening a statement then takes the named table
 * and puts the cursor on its first row, and reading moves on until the end test turns true. The
 * writing calls accept everything and change nothing. The conversion tests' expected texts rest on
 * the sample's codes, units and names, so changing a row here changes results there.
 */
#pragma once
// An in-memory stand-in for the database query, so dictionary tests can
// shape tables row by row.
#include "protocol/HexText.h"
#include "protocol/LocalQuery.h"
#include "protocol/OrbelError.h"
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

class TFakeQuery : public TLocalQuery {
public:
    using TRow = QHash<QString, QString>;
    // Rows by table name, in the order added. Names match by exact case.
    QHash<QString, QList<TRow>> Tables;
    // Holds refused statements too, since Open appends before it checks.
    QStringList Statements;
    bool IsOpen = false;

    void AddRow(const QString& table, const TRow& row) { Tables[table].append(row); }

    void Open(const QString& sql) override
    {
        Statements << sql;
        // Takes just this lower-case form with single spaces; a where or order clause throws like
        // a missing table.
        static const QRegularExpression re(QStringLiteral("^select \\* from (\\w+)$"));
        const auto m = re.match(sql);
        if (!m.hasMatch() || !Tables.contains(m.captured(1)))
            throw TDataError(QStringLiteral("no such table in: %1").arg(sql));
        // A copy, so rows added after Open are not seen until the next Open.
        m_rows = Tables.value(m.captured(1));
        m_pos = 0;
        IsOpen = true;
    }
    bool Eof() const override { return m_pos >= m_rows.size(); }
    void Next() override { ++m_pos; }
    QString FieldAsString(const QString& column) const override
    {
        // Valid only while Eof is false: at() needs an index inside the list, and Next does not
        // stop at the end.
        const TRow& row = m_rows.at(m_pos);
        if (!row.contains(column)) throw TDataError(QStringLiteral("no column %1").arg(column));
        return row.value(column);
    }
    qint64 FieldAsInteger(const QString& column) const override { return StrToInt(FieldAsString(column)); }
    void Edit() override {}
    void Append() override {}
    void SetFieldText(const QString&, const QString&) override {}
    void Post() override {}
    // Rows and cursor stay as they are; only the flag changes.
    void Close() override { IsOpen = false; }

private:
    QList<TRow> m_rows;
    qsizetype m_pos = 0;
};

// A small dictionary with the entries the tests speak of; every table
// exists so a load runs through.
inline TFakeQuery SampleDictionary()
{
    TFakeQuery q;
    // Type and length are hex. The length counts three bytes before the value, one of length and
    // two of code: type 12 with one byte has 04, type 42 with eight has 0B, which is 3 + 8.
    auto param = [&](const char* code, const char* type, const char* unit, const char* len, const char* name,
                     const char* canSet = "00") {
        q.AddRow("ParamProperty", {{"ParamCode", code}, {"Flag", "2"}, {"ParamType", type}, {"ParamUnit", unit},
                                   {"CanSet", canSet}, {"Len", len}, {"Name", name}});
    };
    // Names are keyed by equipment type: 01 reads Equipment Type, 02 reads Device Kind.
    param("0003", "12", "00", "04", "01*Brava5:Equipment Type;&02*Coriol5:Device Kind;&");
    param("0004", "14", "00", "05", "01*Brava5:Signed Two;&");
    param("0005", "19", "00", "07", "01*Brava5:Unsigned Four;&");
    param("0006", "10", "00", "06", "01*Brava5:Reversed;&");
    param("0007", "21", "00", "07", "01*Brava5:Text;&");
    param("0008", "22", "00", "0A", "01*Brava5:Time;&");
    param("0009", "23", "00", "07", "01*Brava5:Address;&");
    param("000B", "09", "00", "04", "01*Brava5:Sleep State;&");
    param("000C", "12", "61", "04", "01*Brava5:Scaled Ten;&");
    param("000D", "12", "62", "04", "01*Brava5:Scaled Hundred;&");
    param("000E", "71", "00", "07", "01*Brava5:Float;&");
    param("000F", "31", "00", "04", "01*Brava5:Mode;&");
    // Named for equipment type 03 alone, so a unit resolved for 01 leaves this code out.
    param("0010", "12", "00", "04", "03*Paxon:Paxon Only;&");
    param("0011", "12", "64", "04", "01*Brava5:Unscaled Factor One;&");
    param("0012", "30", "00", "04", "01*Brava5:Kind;&");
    param("0013", "11", "00", "04", "01*Brava5:Signed One;&");
    param("0014", "03", "00", "04", "01*Brava5:Alarm;&");
    param("0015", "42", "00", "0B", "01*Brava5:Eight Bytes;&");
    param("0016", "24", "00", "09", "01*Brava5:Mac;&");
    q.AddRow("MapCommFlag", {{"KeyNum", "01"}, {"Name", "a&Report"}});
    q.AddRow("MapCommFlag", {{"KeyNum", "02"}, {"Name", "  Query  "}});
    q.AddRow("MapCommFlag", {{"KeyNum", "03"}, {"Name", "x& Set&Write "}});
    q.AddRow("ResponseFlag", {{"KeyNum", "00"}, {"Name", "Success"}});
    q.AddRow("ResponseFlag", {{"KeyNum", "01"}, {"Name", "Command Error"}});
    q.AddRow("UnitName", {{"Code", "01"}, {"Name", "dB"}});
    q.AddRow("UnitName", {{"Code", "61"}, {"Name", "dBm"}});
    q.AddRow("ProportionalName", {{"Code", "61"}, {"Name", "10"}});
    q.AddRow("ProportionalName", {{"Code", "62"}, {"Name", "100"}});
    q.AddRow("ProportionalName", {{"Code", "64"}, {"Name", "1"}});
    // The blanks must not disturb the factor: 7 with unit 65 is 7 / 16, shown as 0.44.
    q.AddRow("ProportionalName", {{"Code", "65"}, {"Name", " 16 "}});
    q.AddRow("CommError", {{"KeyNum", "1"}, {"Name", "Code Unknown"}});
    q.AddRow("CommError", {{"KeyNum", "2"}, {"Name", "Value Over Range"}});
    // Key 2 has no row, so value 02 of this code is shown as its own digits.
    q.AddRow("CodeName", {{"Code", "000F"}, {"KeyNum", "0"}, {"Name", "Off"}});
    q.AddRow("CodeName", {{"Code", "000F"}, {"KeyNum", "1"}, {"Name", "x&Uplink On"}});
    q.AddRow("CodeName", {{"Code", "000F"}, {"KeyNum", "3"}, {"Name", "Auto"}});
    q.AddRow("EquipmentType", {{"KeyNum", "1"}, {"Name", "Brava5"}});
    q.AddRow("EquipmentType", {{"KeyNum", "3"}, {"Name", "Paxon"}});
    q.AddRow("EquipmentType", {{"KeyNum", "10"}, {"Name", "b&SafePublicNfpa"}});
    q.AddRow("TypeParameterString", {{"EquipmentType", "01"}, {"ListStr", "0301:0302:0303:"}});
    q.AddRow("ParameterHint", {{"ParameterCode", "0301;0401-0403;0501;"}, {"EquipmentType", "0"},
                               {"ValueRange", ">=<=:0 31;"}, {"HintContent", "0 to 31"}, {"KeyNum", "1"}});
    q.AddRow("ParameterHint", {{"ParameterCode", "0600;"}, {"EquipmentType", "0"}, {"ValueRange", ">=<=:1 2;"},
                               {"HintContent", "unused"}, {"KeyNum", "2"}});
    return q;
}
