/*
 * Turns rows of texts into a one-sheet workbook through libxlsxwriter. FromGrid collects what a
 * grid shows, and Write gives each text a cell type, derives the column widths from the texts and
 * saves the result. Within Write the first failure is kept in one string; once it is set the later
 * cells are skipped, but the workbook is still closed and the partial file removed. AskSavePath
 * stands apart and only settles the file name.
 */
#include "historywin/XlsxExport.h"

#include "widgets/DialogService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace {

// A number as a spreadsheet would take it, but never a text whose leading
// zeros carry meaning (an ID code, "0012").
bool AsNumber(const QString& text, double& value)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    if (!number.match(text).hasMatch()) return false;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

bool AsDateTime(const QString& text, lxw_datetime& value)
{
    // The form is exactly 19 characters, so other texts are turned away before the costlier parse.
    // A text of the right form with an impossible date, such as month 13, fails isValid and stays
    // a text.
    if (text.size() != 19) return false;
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) return false;
    value = {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
             double(t.time().second())};
    return true;
}

} // namespace

TXlsxTable TXlsxExport::FromGrid(const QTableWidget* grid)
{
    TXlsxTable table;
    QList<int> columns;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0) continue;
        // Remembers which grid column each output column comes from: with column 1 of three
        // hidden, the list is 0, 2. The rows below use the same list, which keeps them as long as
        // the headers.
        columns << c;
        const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        table.Headers << (h ? h->text() : QString());
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        bool any = false;
        for (int c : columns) {
            const QTableWidgetItem* it = grid->item(r, c);
            row << (it ? it->text() : QString());
            any = any || !row.constLast().trimmed().isEmpty();
        }
        // A row of nothing but blanks is left out, so the rows of the table can be fewer than
        // those of the grid.
        if (any) table.Rows << row;
    }
    return table;
}

QString TXlsxExport::Write(const QString& path, const TXlsxTable& table, const QString& sheetName)
{
    // Written beside the target and put in its place only when whole, so a
    // failed export leaves no half sheet and keeps a file it would replace.
    const QString part = path + QStringLiteral(".part");
    const QByteArray file = QFile::encodeName(part);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) return QCoreApplication::translate("TXlsxExport", "%1: the workbook could not be created").arg(path);
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    lxw_format* bold = workbook_add_format(book);
    lxw_format* date = workbook_add_format(book);
    QString failure;
    // libxlsxwriter returns null for a sheet name it does not accept, for example one over 31
    // characters. Setting the failure here keeps the lambdas below from using a null sheet or
    // format.
    if (!sheet || !bold || !date) failure = QCoreApplication::translate("TXlsxExport", "the sheet could not be made");
    if (bold) format_set_bold(bold);
    if (date) format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");

    QList<int> widths;
    // Keeps only the first error, named by its cell as a spreadsheet shows it: row 1, column 2
    // becomes "C2".
    const auto check = [&](lxw_error error, int row, int col) {
        if (error == LXW_NO_ERROR || !failure.isEmpty()) return;
        char cell[LXW_MAX_CELL_NAME_LENGTH];
        lxw_rowcol_to_cell(cell, lxw_row_t(row), lxw_col_t(col));
        failure = QCoreApplication::translate("TXlsxExport", "cell %1: %2").arg(QString::fromLatin1(cell), QString::fromUtf8(lxw_strerror(error)));
    };
    // Writes one cell and widens its column. The bold format marks a header, which stays text even
    // when it reads as a number, such as "2024". An empty text writes no cell but still gives the
    // column its starting width of 8; a text of 12 characters asks for 14.
    auto write = [&](int row, int col, const QString& raw, lxw_format* format) {
        if (!failure.isEmpty()) return;
        const QString text = raw.trimmed();
        if (widths.size() <= col) widths.resize(col + 1, 8);
        double number = 0;
        lxw_datetime when{};
        if (format != bold && AsNumber(text, number)) {
            check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), number, nullptr), row, col);
        } else if (format != bold && AsDateTime(text, when)) {
            check(worksheet_write_datetime(sheet, lxw_row_t(row), lxw_col_t(col), &when, date), row, col);
            widths[col] = std::max<int>(widths[col], 20);
        } else if (!text.isEmpty()) {
            const QByteArray utf8 = text.toUtf8();
            check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), format), row, col);
        }
        widths[col] = std::max<int>(widths[col], int(text.size()) + 2);
    };
    for (int c = 0; c < table.Headers.size(); ++c) write(0, c, table.Headers.at(c), bold);
    for (int r = 0; r < table.Rows.size(); ++r)
        for (int c = 0; c < table.Rows.at(r).size(); ++c) write(r + 1, c, table.Rows.at(r).at(c), nullptr);
    // The width is capped at 60, so one long text does not push the other columns out of sight.
    for (int c = 0; c < widths.size() && failure.isEmpty(); ++c)
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths.at(c), 60), nullptr), 0, c);
    const lxw_error closed = workbook_close(book);  // frees the book whatever happened
    if (failure.isEmpty() && closed != LXW_NO_ERROR) failure = QString::fromUtf8(lxw_strerror(closed));
    // The rename comes after the close, because it is the close that writes the file; a failure
    // before this point leaves the target untouched.
    if (failure.isEmpty() && std::rename(file.constData(), QFile::encodeName(path).constData()) != 0)
        failure = QString::fromLocal8Bit(std::strerror(errno));
    if (failure.isEmpty()) return {};
    QFile::remove(part);
    return QStringLiteral("%1: %2").arg(path, failure);
}

QString AskSavePath(const QString& caption, const QString& baseName, const QString& extension)
{
    // With the base name "Trend" and the extension "xlsx" the dialog proposes "Trend.xlsx". A
    // typed "a" becomes "a.xlsx", while "a.XLSX" is kept as typed.
    const QString suffix = QLatin1Char('.') + extension;
    QString path = Dialogs().SaveFile(caption, QStringLiteral("*") + suffix, baseName + suffix);
    if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
    return path;
}
