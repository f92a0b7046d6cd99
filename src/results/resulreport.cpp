#include "results/resulreport.h"

#include "platform/db/engine.h"
#include "platform/office/office.h"
#include "results/frmresul.h"

#include <QRegularExpression>
#include <QSet>
#include <array>

namespace results
{

void boxedCell(office::Printer& p, int width, const QString& text)
{
    const int x = p.currentX();
    const int y = p.currentY();
    // A box is one character wider than its text: width 8 gives 9 * 120 = 1080, with half a
    // character left free before the text.
    const int right = x + (width + 1) * charWidth;
    p.box(x, y, right, y + 2 * rowUnit);
    p.setCurrentX(x + charWidth / 2);
    p.setCurrentY(y + rowUnit / 2);
    p.print(text.left(width));
    // The position is set from the box, not from where the text ended, so the next cell joins this
    // edge however short the text is.
    p.setCurrentX(right);
    p.setCurrentY(y);
}

void endTableRow(office::Printer& p, int x0, int rowTop)
{
    p.setCurrentX(x0);
    p.setCurrentY(rowTop + 2 * rowUnit);
}

int tablePageLimit(const office::Printer& p, int reportLimit)
{
    // With a printable height of 11000 the limit is at most 11000 - 456 = 10544, and a row
    // starting exactly there ends at 11000.
    return qMin(reportLimit, p.printableHeight() - 2 * rowUnit);
}

namespace
{

// grid is the index into a row's cells, width the number of characters printed; the box itself
// takes one more.
struct Column {
    int grid;
    int width;
};

struct Layout {
    QString title;
    double fontSize;
    bool landscape;
    std::vector<Column> columns;
    bool signature;
};

Layout layoutOf(ResulView view)
{
    switch (view) {
    case ResulView::Small:
        return {QStringLiteral("Результаты контроля"),
                10,
                false,
                {{0, 3}, {1, 8}, {2, 18}, {3, 27}, {5, 8}, {11, 6}},
                true};
    case ResulView::Large:
        return {QStringLiteral("Краткие результаты контроля"),
                10,
                false,
                {{0, 3}, {1, 8}, {2, 17}, {3, 25}, {5, 8}, {8, 5}, {9, 5}, {10, 5}, {11, 6}},
                false};
    // Big leaves the switch for the return below it, which also gives the function a result for a
    // value outside the three cases.
    case ResulView::Big:
        break;
    }
    return {QStringLiteral("Подробные результаты контроля"),
            9,
            true,
            {{0, 3}, {1, 8}, {2, 18}, {3, 32}, {5, 8}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 9}, {12, 6}},
            false};
}

// "01.02.2024" (and a time after it) prints as "01.02.24": eight characters that fit the box.
QString printedDate(const QString& text)
{
    // Four year digits are required, so a date already written as "01.02.24" does not match and is
    // returned unchanged.
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2}\\.\\d{1,2}\\.)\\d\\d(\\d\\d)"));
    const QRegularExpressionMatch m = date.match(text);
    return m.hasMatch() ? m.captured(1) + m.captured(2) : text;
}

// A time of day or a duration cut to its box keeps whole units: "9:30:15" in five characters
// prints as "9:30", not as "9:30:" with its seconds gone and the colon left behind.
QString printedTime(const QString& text, int width)
{
    if (text.size() <= width)
        return text;
    const qsizetype unitEnd = text.lastIndexOf(u':', width);
    return unitEnd > 0 ? text.left(unitEnd) : text.left(width);
}

QString printedCell(int column, int width, const QString& text)
{
    switch (column) {
    case 5:
        return printedDate(text);
    case 6:
    case 7:
        return printedTime(text, width);
    default:
        return text;
    }
}

} // namespace

void printResultList(office::Printer& p, const ResultListData& list)
{
    p.setFontName(QStringLiteral("Courier new cyr"));
    p.setFontSize(10);
    Layout layout = layoutOf(list.view);
    if (layout.landscape)
        p.setOrientation(office::Orientation::Landscape);
    p.setFontSize(layout.fontSize);
    // Row numbers are printed whole: the number column grows with the longest of them.
    int numberWidth = layout.columns.front().width;
    for (const ResultRow& r : list.rows)
        numberWidth = qMax(numberWidth, int(r.cells.value(0).size()));
    layout.columns.front().width = numberWidth;
    const int limit = tablePageLimit(p, resultPageLimit);
    // The medium layout is wider than the printable width of A4 from the usual margin: the table
    // then moves left so that its last column stays on the paper.
    int tableWidth = layout.signature ? 10 * charWidth : 0;
    for (const Column& c : layout.columns)
        tableWidth += (c.width + 1) * charWidth;
    const int x0 = qMin(resultX0, qMax(0, p.printableWidth() - tableWidth));

    p.setCurrentY(resultY0);
    p.setCurrentX(x0);
    p.printLine(layout.title);
    p.printLine();
    p.setCurrentX(x0);

    for (size_t i = 0; i <= list.rows.size(); ++i) {
        const QStringList& cells = i == 0 ? list.headers : list.rows[i - 1].cells;
        if (p.currentY() > limit) {
            p.newPage();
            p.setCurrentX(x0);
            p.setCurrentY(resultY0);
        }
        const int top = p.currentY();
        for (const Column& c : layout.columns) {
            const QString text = cells.value(c.grid);
            boxedCell(p, c.width, i > 0 ? printedCell(c.grid, c.width, text) : text);
        }
        if (layout.signature)
            boxedCell(p, 9, i == 0 ? QStringLiteral("Подпись") : QString());
        endTableRow(p, x0, top);
        db::PauseEvery::reached();
    }
}

office::Workbook resultWorkbook(const ResultListData& list)
{
    office::Workbook book;
    book.setText(1, 1, QStringLiteral("Подробные результаты контроля"));
    static const QStringList headers{"№",     "Группа", "Фамилия", "Название теста", "Дата",  "Время", "Длит.",
                                     "Всего", "Верно",  " % ",     "Оценка",         "Статус"};
    for (int c = 0; c < headers.size(); ++c)
        book.setText(3, c + 1, headers[c]);
    int r = 3;
    int i = 0;
    for (const ResultRow& row : list.rows) {
        ++r;
        ++i;
        const QStringList& g = row.cells;
        book.setNumber(r, 1, i);
        book.setText(r, 2, g.value(1));
        book.setText(r, 3, g.value(2));
        book.setText(r, 4, g.value(3));
        book.setText(r, 5, g.value(5));
        // A start time that is missing (or no time) writes an empty cell.
        const QDateTime begin = row.timebegin.isNull() ? QDateTime() : row.timebegin.toDate();
        book.setTime(r, 6, begin.isValid() ? begin.time() : QTime());
        if (!g.value(7).isEmpty())
            book.setText(r, 7, g.value(7));
        book.setText(r, 8, g.value(8));
        book.setText(r, 9, g.value(9));
        if (row.procent.isNull())
            book.setText(r, 10, QString());
        else
            book.setNumber(r, 10, db::Value(row.procent.toDouble() * 10).toLong() / 10.0);
        book.setText(r, 11, g.value(11));
        book.setText(r, 12, g.value(12).left(5) + u'.');
        db::PauseEvery::reached();
    }
    if (r >= 4)
        book.setNumberFormat({4, 6, r, 6}, QStringLiteral("h:mm:ss"));
    book.setBorders({3, 1, r, 12});
    book.autoFit({3, 1, r, 12});
    book.setAlignment({3, 1, r, 12}, office::HAlign::Left);
    book.setLandscape();
    // Twelve columns fit no page at the spreadsheet's own scale.
    book.setFitToPageWidth();
    return book;
}

void mnufileprintClick(const ResultListData& list)
{
    auto printer = office::office().printer(QStringLiteral("Результаты контроля"));
    printResultList(*printer, list);
    printer->endDoc();
}

void mnufileexcelClick(const ResultListData& list)
{
    office::office().deliver(resultWorkbook(list), QStringLiteral("Результаты контроля"));
}

ResultListData resultListDataOf(const frmresul& w)
{
    ResultListData d;
    d.view = w.view();
    for (int c = 0; c < resulColumns; ++c)
        d.headers << w.cell(0, c);
    // A million rows hold thirteen million texts, most of them repeated down their column (a
    // group, a test, a day, a mark): a text met before in its column is kept once.
    std::array<QSet<QString>, resulColumns> seen;
    for (int r = 1; r <= w.resulcount(); ++r) {
        ResultRow row;
        row.cells.reserve(resulColumns);
        for (int c = 0; c < resulColumns; ++c) {
            QString text = w.cell(r, c);
            if (c != 0 && c != resulIdColumn && seen[size_t(c)].size() < 65536)
                text = *seen[size_t(c)].insert(text);
            row.cells << text;
        }
        // The attempt of the grid row, wherever the snapshot holds it.
        row.timebegin = w.attemptValue(r, QStringLiteral("timebegin"));
        row.procent = w.attemptValue(r, QStringLiteral("procent"));
        d.rows.push_back(std::move(row));
        db::PauseEvery::reached();
    }
    return d;
}

} // namespace results
