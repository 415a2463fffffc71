// Reads back the first sheet of an .xlsx the exporter wrote (through
// unzip), for the tests of the windows that export.
#pragma once

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The cells of the first sheet: reference -> text (shared strings resolved)
// or number, with whether it was a number and its style.
struct TSheetCell {
    QString Value;
    bool Number = false;
    int Style = 0;
};

inline QString Unzip(const QString& file, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    EXPECT_TRUE(unzip.waitForFinished(10000));
    EXPECT_EQ(unzip.exitCode(), 0) << member.toStdString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

inline QHash<QString, TSheetCell> ReadSheet(const QString& file)
{
    QStringList shared;
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>"));
    for (const auto& m : si.globalMatch(Unzip(file, QStringLiteral("xl/sharedStrings.xml"))))
        shared << m.captured(1).replace("&apos;", "'").replace("&amp;", "&");
    QHash<QString, TSheetCell> cells;
    static const QRegularExpression c(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"(?: s=\"([0-9]+)\")?(?: t=\"([a-z]+)\")?>"
                                                     "<v>([^<]*)</v></c>"));
    for (const auto& m : c.globalMatch(Unzip(file, QStringLiteral("xl/worksheets/sheet1.xml")))) {
        TSheetCell cell;
        cell.Style = m.captured(2).toInt();
        if (m.captured(3) == QLatin1String("s")) cell.Value = shared.value(m.captured(4).toInt());
        else {
            cell.Value = m.captured(4);
            cell.Number = true;
        }
        cells.insert(m.captured(1), cell);
    }
    return cells;
}
