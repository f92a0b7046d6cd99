/*
 * Writes the workbook held in memory to a file through libxlsxwriter and returns an empty string
 * on success, else an error text. Every cell up to the last row and column is passed to the
 * library with its format, then come the column widths and the page setup. The first error stops
 * the loops, but the workbook is closed all the same, because closing both writes the file and
 * frees what the library allocated.
 */
#include "platform/office/office.h"

#include <xlsxwriter.h>

#include <map>
#include <tuple>

namespace office
{

QString writeXlsx(const Workbook& book, const QString& path, const QString& title)
{
    const QByteArray file = path.toUtf8();
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        return QStringLiteral("файл не создан");
    QByteArray titleText = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = titleText.data(); // copied by the library
    workbook_set_properties(wb, &properties);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    if (!ws) {
        workbook_close(wb);
        return QStringLiteral("лист не создан");
    }

    // One format for each combination of the styles in use.
    std::map<std::tuple<QString, bool, int>, lxw_format*> formats;
    // Null stands for a cell without any style. Otherwise cells with equal styles share one
    // format, so a long column of bordered times adds one format to the file and not one for each
    // row.
    auto formatOf = [&](int row, int column) -> lxw_format* {
        const QString numberFormat = book.numberFormat(row, column);
        const bool bordered = book.bordered(row, column);
        const HAlign align = book.alignment(row, column);
        if (numberFormat.isEmpty() && !bordered && align == HAlign::General)
            return nullptr;
        const auto key = std::make_tuple(numberFormat, bordered, int(align));
        auto it = formats.find(key);
        if (it != formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bordered)
            format_set_border(f, LXW_BORDER_THIN);
        if (align == HAlign::Left)
            format_set_align(f, LXW_ALIGN_LEFT);
        else if (align == HAlign::Right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        formats.emplace(key, f);
        return f;
    };

    lxw_error error = LXW_NO_ERROR;
    const int lastRow = book.lastRow();
    const int lastColumn = book.lastColumn();
    for (int r = 1; r <= lastRow && error == LXW_NO_ERROR; ++r) {
        for (int c = 1; c <= lastColumn && error == LXW_NO_ERROR; ++c) {
            const Cell cell = book.cell(r, c);
            lxw_format* f = formatOf(r, c);
            // The library counts rows and columns from 0: cell (1, 1) of the workbook is (0, 0)
            // here.
            const lxw_row_t row = lxw_row_t(r - 1);
            const lxw_col_t col = lxw_col_t(c - 1);
            switch (cell.kind) {
            // An empty cell is written only to carry its borders or other style; without a style
            // it takes no place in the file.
            case Cell::Kind::Empty:
                if (f)
                    error = worksheet_write_blank(ws, row, col, f);
                break;
            case Cell::Kind::Text:
                error = cell.text.isEmpty() ? (f ? worksheet_write_blank(ws, row, col, f) : LXW_NO_ERROR)
                                            : worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(), f);
                break;
            case Cell::Kind::Number:
            // A time goes out as its fraction of a day, 0.5 for noon; only the cell's number
            // format makes the spreadsheet show it as a time.
            case Cell::Kind::Time:
                error = worksheet_write_number(ws, row, col, cell.number, f);
                break;
            }
        }
    }
    for (int c = 1; c <= lastColumn && error == LXW_NO_ERROR; ++c) {
        if (const auto w = book.columnWidth(c))
            error = worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), *w, nullptr);
    }
    // The users print on A4; a sheet without a paper size is printed on US Letter.
    worksheet_set_paper(ws, 9);
    if (book.landscape())
        worksheet_set_landscape(ws);
    // One page wide and, by the 0, as many pages high as the rows need.
    if (book.fitToPageWidth())
        worksheet_fit_to_pages(ws, 1, 0);
    // The sheet and the formats belong to the workbook and are gone after this call. An error from
    // the loops is reported before one from closing, since it came first.
    const lxw_error closed = workbook_close(wb);
    if (error != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(error));
    if (closed != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(closed));
    return {};
}

} // namespace office
