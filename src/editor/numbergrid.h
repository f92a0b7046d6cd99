#pragma once

// What the editor uses of a flexible grid of one row of numbered cells: column count and widths,
// cell texts and text colours, the current column and the other end of the selection, and a
// click. A thin adapter, so that the window does not depend on how the grid is drawn.

#include <QColor>
#include <QTableWidget>

namespace editor
{

class NumberGrid : public QTableWidget
{
    Q_OBJECT

  public:
    explicit NumberGrid(QWidget* parent = nullptr);

    void setCols(int n);
    int cols() const { return columnCount(); }
    void setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;
    void setCellText(int col, const QString& text);
    QString cellText(int col) const;
    void setCellForeColor(int col, const QColor& color);
    QColor cellForeColor(int col) const;

    // The current column and the column at the other end of the selection (both -1 without cells).
    int col() const;
    int colSel() const;
    void setCol(int col);
    // Selects from column `from` (which becomes current) to column `to`, as a drag does.
    void selectRange(int from, int to);

  signals:
    void clicked();

  private:
    int anchor_ = -1;
    QVector<int> widths_; // in twips, as set
};

} // namespace editor
