#pragma once

// A spreadsheet workbook of one sheet built inside the program, with the operations the copies
// use: values into cells, and on a rectangle of cells a number format, borders on every edge,
// horizontal alignment and a fit of the column widths to the texts. Rows and columns count from 1,
// as the spreadsheet numbers them. The real spreadsheet writes it as an .xlsx file; tests read it.

#include <QString>
#include <QTime>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace office
{

struct Cell {
    enum class Kind { Empty, Number, Text, Time };
    Kind kind = Kind::Empty;
    double number = 0; // Number; Time: the fraction of a day
    QString text;      // Text
    bool operator==(const Cell&) const = default;
};

struct CellRange {
    int row1 = 1, column1 = 1, row2 = 1, column2 = 1; // both corners included
    bool contains(int row, int column) const
    {
        return row >= qMin(row1, row2) && row <= qMax(row1, row2) && column >= qMin(column1, column2) &&
               column <= qMax(column1, column2);
    }
};

enum class HAlign { General, Left, Right };

class Workbook
{
  public:
    void setNumber(int row, int column, double value);
    void setText(int row, int column, const QString& text);
    void setTime(int row, int column, QTime time);
    void setEmpty(int row, int column);

    void setNumberFormat(const CellRange& range, const QString& format);
    void setBorders(const CellRange& range);
    void setAlignment(const CellRange& range, HAlign align);
    // Each column of the range gets the width of the widest text of the range's cells in it and the
    // padding (in characters); a column without text keeps its width.
    void autoFit(const CellRange& range, double padding = 0);
    void setLandscape(bool on = true) { landscape_ = on; }
    // Printed from the spreadsheet, the sheet is scaled to the width of one page.
    void setFitToPageWidth(bool on = true) { fitToWidth_ = on; }

    Cell cell(int row, int column) const;
    QString numberFormat(int row, int column) const;
    bool bordered(int row, int column) const;
    HAlign alignment(int row, int column) const;
    std::optional<double> columnWidth(int column) const; // in characters; nothing: the default
    bool landscape() const { return landscape_; }
    bool fitToPageWidth() const { return fitToWidth_; }
    int lastRow() const;
    int lastColumn() const;

    // The text the sheet shows for the cell: numbers without trailing zeros, a time by its format.
    QString displayText(int row, int column) const;

    // Width in characters that a text needs in the default font of a sheet.
    static double widthFor(const QString& text);

  private:
    template <class F> void forEach(const CellRange& range, F&& f);
    void put(int row, int column, Cell cell);

    // The cells row by row from row 1, each row from column 1 as far as its last cell set; and
    // each format as the ranges it was given, the last one given standing: a copy of a million
    // rows holds twelve million cells, and a map node and a style per cell doubled its memory.
    std::vector<std::vector<Cell>> rows_;
    std::vector<std::pair<CellRange, QString>> numberFormats_;
    std::vector<CellRange> borders_;
    std::vector<std::pair<CellRange, HAlign>> alignments_;
    std::map<int, double> widths_;
    bool landscape_ = false;
    bool fitToWidth_ = false;
};

} // namespace office
