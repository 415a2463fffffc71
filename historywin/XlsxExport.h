// A table written as a one-sheet .xlsx file: the window's grids export
// through it, and so can anything else that has rows of texts.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

struct TXlsxTable {
    QStringList Headers;
    QList<QStringList> Rows;  // each as long as Headers
};

class TXlsxExport {
public:
    // The visible columns of a grid, with their header texts, and its rows
    // that hold any text.
    static TXlsxTable FromGrid(const QTableWidget* grid);
    // Writes `table` as the one sheet of the file: a header row, then a row
    // per row. A text that reads as a number is written as a number, one in
    // the form 'yyyy-MM-dd HH:mm:ss' as a date; everything else as text.
    // Texts lose their outer blanks, which only aligned them in a grid.
    // A cell that cannot be written (a text past the sheet's limit...) fails
    // the whole file. Returns an empty text, or why the file was not written
    // (a file it would replace is then kept as it was).
    static QString Write(const QString& path, const TXlsxTable& table,
                         const QString& sheetName = QStringLiteral("Sheet1"));
};

// Asks where to save a file of `extension` (proposing baseName.extension) and
// adds the extension to a name typed without it; empty when cancelled.
QString AskSavePath(const QString& caption, const QString& baseName, const QString& extension);
