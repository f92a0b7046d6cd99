#pragma once

// The flexible grid the windows were written against: a rectangle of text cells whose first rows
// and columns may be fixed (headers, drawn as buttons and never selected), with a current cell
// (row, col) that is also the anchor of the selection, and the other end of the selection
// (rowSel, colSel). Column widths are kept in twips as set, so that a width of 0 hides a column
// while the column keeps its texts.
//
// Cells are addressed by (row, col) from 0, the fixed ones included. An index outside the grid
// raises std::out_of_range, as the original control raises "subscript out of range".
//
// The fixed rows stay at the top of the view and the fixed columns at its left while the other
// cells scroll under them, as in the original control.
//
// Mouse and keys: a press on a scrollable cell makes it current and the whole selection; a drag,
// a shift-click or a shift-arrow moves the other end of the selection; the arrows move the
// current cell. A press on a fixed cell changes neither the current cell nor the selection.
// Signals are raised for what the user does, not for what the program sets.

#include <QColor>
#include <QTableView>
#include <functional>

namespace ui
{

class FlexGrid : public QTableView
{
    Q_OBJECT

  public:
    enum class SelectionMode { Free, ByRow, ByColumn };

    // The design shape of a new grid: 2 rows and 2 columns, one fixed row and one fixed column.
    explicit FlexGrid(QWidget* parent = nullptr);

    int rows() const;
    int cols() const;
    // Growing keeps the texts of the cells that remain; shrinking drops the others. The fixed
    // rows and columns, the current cell and the selection are cut back to the new shape.
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n); // at most rows()
    void setFixedCols(int n); // at most cols()

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The text of the current cell.
    QString text() const;
    void setText(const QString& text);
    // Empties every cell's text and colours; the shape, the widths and the current cell stay.
    void clear();

    // The texts of the rows from firstRow on come from `source`, asked for each cell as it is
    // read or shown, instead of being stored: a list of a million rows holds no text per cell. A
    // text set on such a cell afterwards stands in place of the source's; clear() and cutting
    // the rows back to firstRow or fewer end the source.
    using CellSource = std::function<QString(int row, int col)>;
    void setCellSource(int firstRow, CellSource source);

    // The current cell. Setting it collapses the selection onto it (rowSel = row, colSel = col);
    // to select a block from the program, set row and col first, then rowSel and colSel.
    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int row);
    void setCol(int col);
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    void setRowSel(int row);
    void setColSel(int col);
    // The selected block, lower ends first.
    int selTopRow() const { return qMin(row_, rowSel_); }
    int selBottomRow() const { return qMax(row_, rowSel_); }
    int selLeftCol() const { return qMin(col_, colSel_); }
    int selRightCol() const { return qMax(col_, colSel_); }
    SelectionMode selectionMode() const { return selectionMode_; }
    void setSelectionMode(SelectionMode mode);

    // Twips as set (the default width until set); 0 hides the column.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    static constexpr int defaultColWidth = 960;
    static constexpr int defaultRowHeight = 255;

    // Colours of one cell; an invalid colour means the grid's own. The forms without (row, col)
    // work on the current cell.
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);
    QColor cellForeColor() const { return cellForeColor(row_, col_); }
    void setCellForeColor(const QColor& color) { setCellForeColor(row_, col_, color); }
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    QColor cellBackColor() const { return cellBackColor(row_, col_); }
    void setCellBackColor(const QColor& color) { setCellBackColor(row_, col_, color); }

    // Alignment of a column's cells, and of one cell over it. Without either, texts that read as
    // numbers stand right and the others left, as in the original control.
    void setColAlignment(int col, Qt::Alignment alignment);
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    Qt::Alignment cellAlignment(int row, int col) const;

    // Repainting off while a fill writes many cells, on again afterwards.
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);

    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }

    // Where a cell shows in the viewport: a fixed row or column at its place in the fixed band
    // whatever the scrolling, the other cells where scrolling took them.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  signals:
    // After a mouse click (press and release) anywhere on the cells, fixed ones included; the
    // current cell is already the clicked one when the click was on a scrollable cell.
    void click();
    // A click on a fixed cell, which moved nothing.
    void fixedCellClick(int row, int col);
    // The user moved the current cell.
    void rowColChange();
    // The user changed the selection (the current cell or the other end).
    void selChange();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void checkCell(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    void clampState();
    void showSelection();
    void userMoves(int row, int col, bool extend);
    void applyColWidth(int col);
    void applyAlignment(int row, int col);
    // Pixels of the fixed rows (height) and columns (width) at the top and left of the viewport.
    int fixedHeight() const;
    int fixedWidth() const;
    int fixedRowAt(int y) const;
    int fixedColAt(int x) const;
    void paintFixedCells(int firstRow, int lastRow, int firstCol, int lastCol, const QRect& clip);

    // Texts in one vector, the rarer colours and alignments by cell: a fill of a million cells
    // makes no object per cell.
    class Model;
    Model* model_;

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    SelectionMode selectionMode_ = SelectionMode::Free;
    bool redraw_ = true;
    bool dragging_ = false;
    bool pressOnFixed_ = false;
    QHash<int, int> colWidths_;  // twips, for the columns that were given one
    QHash<int, int> rowHeights_; // twips
    QHash<int, Qt::Alignment> colAlignments_;
};

} // namespace ui
