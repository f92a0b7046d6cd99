// The flexible grid as the windows use it: cells by (row, col), the current cell and the other
// end of the selection as the mouse and the keys leave them, widths in twips with 0 hiding a
// column, cell colours, and fixed cells that a click does not make current.

#include "platform/ui/flexgrid.h"
#include "platform/ui/twips.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using ui::FlexGrid;

namespace
{

// In viewport coordinates, so the mouse helpers send their events to viewport(). The tests show
// the grid and wait for it before they use this.
QPoint centre(FlexGrid& g, int row, int col)
{
    return g.visualRect(g.model()->index(row, col)).center();
}

// Press and release are separate helpers so that a test can move the mouse between them and make a
// drag.
void press(FlexGrid& g, int row, int col, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(g.viewport(), Qt::LeftButton, mods, centre(g, row, col));
}

void release(FlexGrid& g, int row, int col, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, mods, centre(g, row, col));
}

// A grid the shape of the result list: a header row, one fixed column, `rows` data rows.
void shapeList(FlexGrid& g, int dataRows, int columns)
{
    // The header row and the fixed column are not set here: they are the one of each that a new
    // grid has. With dataRows = 6 the rows run from 0, the header, to 6.
    g.setCols(columns);
    g.setRows(dataRows + 1);
    for (int c = 0; c < columns; ++c)
        g.setColWidth(c, 600);
    // Each text names its own place, such as "1:4" for row 1, column 4, so a text that strayed to
    // another cell shows at once.
    for (int r = 0; r <= dataRows; ++r)
        for (int c = 0; c < columns; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1:%2").arg(r).arg(c));
}

} // namespace

class tst_flexgrid : public QObject
{
    Q_OBJECT

  private slots:
    void newGridHasTheDesignShape()
    {
        FlexGrid g;
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.cols(), 2);
        QCOMPARE(g.fixedRows(), 1);
        QCOMPARE(g.fixedCols(), 1);
        // The current cell starts at the first one that is not fixed, just after the header row
        // and the fixed column.
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.textMatrix(0, 0), QString());
        QCOMPARE(g.colWidth(1), FlexGrid::defaultColWidth);
    }

    void cellsKeepTheirTextsThroughReshaping()
    {
        FlexGrid g;
        g.setCols(3);
        g.setRows(3);
        g.setTextMatrix(2, 2, QStringLiteral("последняя"));
        g.setTextMatrix(1, 1, QStringLiteral("средняя"));
        g.setRow(2);
        g.setCol(2);
        QCOMPARE(g.text(), QStringLiteral("последняя"));

        g.setCols(2); // the current column went away: cut back to the last one
        QCOMPARE(g.col(), 1);
        // Only the column was cut back, from 2 to 1; the row is still 2.
        QCOMPARE(g.text(), QStringLiteral("")); // (2, 1) never had a text
        g.setCols(3);
        QCOMPARE(g.textMatrix(2, 2), QString()); // dropped with its column
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("средняя"));

        // Writes to the current cell, which is still (2, 1) after the column was added again.
        g.setText(QStringLiteral("новая"));
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("новая"));
    }

    void outsideTheGridIsRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("negative row") << -1 << 0;
        QTest::newRow("row past the end") << 3 << 0;
        QTest::newRow("negative column") << 0 << -1;
        QTest::newRow("column past the end") << 0 << 4;
    }

    void outsideTheGridIsRefused()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        FlexGrid g;
        // Valid rows are 0 to 2 and valid columns 0 to 3, so the cases sit one step outside each
        // edge. More fixed rows than there are rows is refused in the same way.
        g.setRows(3);
        g.setCols(4);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.textMatrix(row, col));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setTextMatrix(row, col, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setCellForeColor(row, col, Qt::blue));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setFixedRows(5));
    }

    // The anchor is where the press was, the other end where the drag or the shift-click ended,
    // whichever way the user went.
    void mouseSelectionKeepsTheAnchor_data()
    {
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<bool>("byShiftClick");
        QTest::newRow("dragged down") << 3 << 5 << false;
        QTest::newRow("dragged up") << 5 << 3 << false;
        QTest::newRow("shift-click up") << 5 << 3 << true;
        QTest::newRow("one row") << 4 << 4 << false;
    }

    void mouseSelectionKeepsTheAnchor()
    {
        QFETCH(int, fromRow);
        QFETCH(int, toRow);
        QFETCH(bool, byShiftClick);
        FlexGrid g;
        g.resize(600, 400);
        shapeList(g, 6, 4);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // A shift-click selection takes two presses and so gives two clicks; a drag counts as one.
        QSignalSpy clicks(&g, &FlexGrid::click);

        if (byShiftClick) {
            press(g, fromRow, 2);
            release(g, fromRow, 2);
            press(g, toRow, 2, Qt::ShiftModifier);
            release(g, toRow, 2, Qt::ShiftModifier);
            QCOMPARE(clicks.count(), 2);
        } else {
            press(g, fromRow, 2);
            QTest::mouseMove(g.viewport(), centre(g, toRow, 2));
            release(g, toRow, 2);
            QCOMPARE(clicks.count(), 1);
        }
        // The anchor and the other end keep the direction, while selTopRow and selBottomRow are in
        // order. Dragging up from 5 to 3 gives row 5 and rowSel 3, but top 3 and bottom 5.
        QCOMPARE(g.row(), fromRow);
        QCOMPARE(g.rowSel(), toRow);
        QCOMPARE(g.col(), 2);
        QCOMPARE(g.colSel(), 2);
        QCOMPARE(g.selTopRow(), qMin(fromRow, toRow));
        QCOMPARE(g.selBottomRow(), qMax(fromRow, toRow));
        // What the user sees selected is the same block.
        for (int r = 1; r <= 6; ++r) {
            const bool inside = r >= qMin(fromRow, toRow) && r <= qMax(fromRow, toRow);
            QCOMPARE(g.selectionModel()->isSelected(g.model()->index(r, 2)), inside);
        }
    }

    void selectionAlongOneRowOfNumberCells_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("left to right") << 1 << 3;
        QTest::newRow("right to left") << 3 << 1;
    }

    // The number strip of the question editor: one row, nothing fixed, one cell per question.
    void selectionAlongOneRowOfNumberCells()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        FlexGrid g;
        g.resize(500, 60);
        // The fixed counts go to 0 before the grid shrinks to one row, so its only row is at no
        // moment a fixed one.
        g.setFixedRows(0);
        g.setFixedCols(0);
        g.setRows(1);
        g.setCols(5);
        for (int k = 0; k < 5; ++k) {
            // setText() writes to the current cell, so the column is made current first. The loop
            // leaves the last column, 4, current.
            g.setCol(k);
            g.setColWidth(k, 400);
            g.setText(QString::number(k + 1));
        }
        QCOMPARE(g.col(), 4);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        press(g, 0, from);
        QTest::mouseMove(g.viewport(), centre(g, 0, to));
        release(g, 0, to);
        QCOMPARE(g.col(), from);
        QCOMPARE(g.colSel(), to);
        QCOMPARE(g.selLeftCol(), 1);
        QCOMPARE(g.selRightCol(), 3);
        // The text is that of the anchor and not of the other end: dragging from 3 to 1 gives "4".
        QCOMPARE(g.text(), QString::number(from + 1));
    }

    void programSetsBlockAfterTheCurrentCell()
    {
        FlexGrid g;
        shapeList(g, 6, 3);
        // The row comes first and the other end after it, since setting the current row or column
        // puts the other end back onto the current cell.
        g.setRow(2);
        g.setRowSel(5);
        QCOMPARE(g.selBottomRow(), 5);
        g.setCol(1); // a new current cell collapses the block
        QCOMPARE(g.rowSel(), 2);
        QCOMPARE(g.colSel(), 1);
        g.setRowSel(4);
        g.setRow(0); // the header row may be made current by the program
        QCOMPARE(g.row(), 0);
        QCOMPARE(g.rowSel(), 0);
    }

    void aClickOnAFixedCellMovesNothing()
    {
        FlexGrid g;
        g.resize(600, 300);
        shapeList(g, 4, 3);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Puts the current cell at (3, 2). The spies are made after it, so this click is not in
        // their counts.
        press(g, 3, 2);
        release(g, 3, 2);
        QSignalSpy clicks(&g, &FlexGrid::click);
        QSignalSpy fixed(&g, &FlexGrid::fixedCellClick);
        QSignalSpy moves(&g, &FlexGrid::rowColChange);

        press(g, 0, 2);
        release(g, 0, 2);
        QCOMPARE(g.row(), 3);
        QCOMPARE(g.col(), 2);
        // A fixed cell raises the general click as well as its own signal, which carries the row
        // and the column.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(fixed.count(), 1);
        QCOMPARE(fixed.first().at(0).toInt(), 0);
        QCOMPARE(fixed.first().at(1).toInt(), 2);
        QCOMPARE(moves.count(), 0);

        press(g, 2, 0); // the fixed column, too
        release(g, 2, 0);
        QCOMPARE(g.row(), 3);
        QCOMPARE(fixed.count(), 2);

        press(g, 1, 1);
        release(g, 1, 1);
        QCOMPARE(g.row(), 1);
        // Row and column both change, from (3, 2) to (1, 1), and that is one signal, not two.
        QCOMPARE(moves.count(), 1);
        QCOMPARE(fixed.count(), 2);
    }

    void keysMoveAndExtend()
    {
        FlexGrid g;
        shapeList(g, 5, 3);
        g.setRow(2);
        g.setCol(1);
        QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(g.row(), 2);
        QCOMPARE(g.rowSel(), 4);
        // Without Shift the move starts from the anchor and not from the far end: from row 2 to 1,
        // where starting at rowSel 4 would give 3. The block collapses onto the new cell.
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.rowSel(), 1);
        QTest::keyClick(&g, Qt::Key_Up); // not into the header row
        QCOMPARE(g.row(), 1);
        QTest::keyClick(&g, Qt::Key_Left); // nor into the fixed column
        QCOMPARE(g.col(), 1);
    }

    void widthZeroHidesAColumnAndKeepsItsTexts()
    {
        FlexGrid g;
        shapeList(g, 2, 13);
        g.setColWidth(3, 3000);
        g.setColWidth(4, 0);
        QCOMPARE(g.colWidth(4), 0);
        QVERIFY(g.isColumnHidden(4));
        QVERIFY(!g.isColumnHidden(3));
        // Widths are set and read back in twips, and Qt's own columnWidth() holds the pixels
        // converted from them.
        QCOMPARE(g.columnWidth(3), ui::twipsToPixels(3000));
        QCOMPARE(g.textMatrix(1, 4), QStringLiteral("1:4"));
        // Any width above 0 brings the column back, here with a new width and not the one from
        // before it was hidden.
        g.setColWidth(4, 765);
        QVERIFY(!g.isColumnHidden(4));
        QCOMPARE(g.colWidth(4), 765);
        QCOMPARE(g.columnWidth(4), ui::twipsToPixels(765));
    }

    void cellColoursAreOneCellEach()
    {
        FlexGrid g;
        g.setFixedRows(0);
        g.setFixedCols(0);
        g.setRows(1);
        g.setCols(4);
        g.setCol(2);
        // Without a row and a column the colour goes to the current cell, here (0, 2).
        g.setCellForeColor(QColor(0, 0, 255));
        QCOMPARE(g.cellForeColor(0, 2), QColor(0, 0, 255));
        // An invalid QColor means that the cell has no colour of its own.
        QCOMPARE(g.cellForeColor(0, 1), QColor());
        g.setCellBackColor(0, 3, Qt::yellow);
        QCOMPARE(g.cellBackColor(0, 3), QColor(Qt::yellow));
        g.setCol(2);
        g.setCellForeColor(QColor(0, 0, 0));
        // Black is a valid colour and must be told apart from the invalid QColor of a cell never
        // coloured.
        QCOMPARE(g.cellForeColor(0, 2), QColor(0, 0, 0));

        // Reshaping keeps colours where the cells stay.
        g.setCols(6);
        QCOMPARE(g.cellBackColor(0, 3), QColor(Qt::yellow));
        // Takes the colours away too, but leaves the six columns.
        g.clear();
        QCOMPARE(g.cellBackColor(0, 3), QColor());
        QCOMPARE(g.cols(), 6);
    }

    void clearEmptiesTextsButKeepsShapeAndWidths()
    {
        FlexGrid g;
        shapeList(g, 3, 4);
        g.setColWidth(2, 1500);
        g.setRow(3);
        g.clear();
        // Starts at 0: the texts of the header row and the fixed column go as well.
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                QCOMPARE(g.textMatrix(r, c), QString());
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.colWidth(2), 1500);
        QCOMPARE(g.row(), 3);
    }

    void aGridWithoutColumnsHasNoCells()
    {
        FlexGrid g;
        g.setFixedRows(0);
        g.setFixedCols(0);
        g.setRows(1);
        g.setCols(0);
        g.setRow(0);
        QCOMPARE(g.cols(), 0);
        // With no columns there is no current cell, so reading its text throws as for any place
        // outside the grid. Once columns are back, the grid works as before.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.text());
        g.setCols(2);
        g.setCol(1);
        g.setText(QStringLiteral("2"));
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("2"));
    }

    void alignment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("horizontal");
        // With no alignment set, the text decides: a plain number, also one with a decimal comma,
        // goes right. A unit after the number makes it text, which goes left like a name or an
        // empty cell.
        QTest::newRow("whole number") << "12" << int(Qt::AlignRight);
        QTest::newRow("decimal comma") << "66,7" << int(Qt::AlignRight);
        QTest::newRow("number with unit") << "50 %" << int(Qt::AlignLeft);
        QTest::newRow("name") << "Иванов" << int(Qt::AlignLeft);
        QTest::newRow("empty") << "" << int(Qt::AlignLeft);
    }

    void alignment()
    {
        QFETCH(QString, text);
        QFETCH(int, horizontal);
        FlexGrid g;
        g.setTextMatrix(1, 1, text);
        // Masked, because the expected values cover only the horizontal part.
        QCOMPARE(int(g.cellAlignment(1, 1) & Qt::AlignHorizontal_Mask), horizontal);
        g.setColAlignment(1, Qt::AlignCenter);
        QCOMPARE(g.cellAlignment(1, 1), Qt::Alignment(Qt::AlignCenter));
        // Three levels, the closer one winning: the cell's own alignment over the column's, and
        // the column's over the one chosen from the text.
        g.setCellAlignment(1, 1, Qt::AlignRight | Qt::AlignTop);
        QCOMPARE(g.cellAlignment(1, 1), Qt::AlignRight | Qt::AlignTop);
    }

    void redrawSwitchesPainting()
    {
        FlexGrid g;
        g.setRedraw(false);
        QVERIFY(!g.redraw());
        // The switch acts through Qt's updatesEnabled, so the widget does not repaint while it is
        // off.
        QVERIFY(!g.updatesEnabled());
        g.setRedraw(true);
        QVERIFY(g.updatesEnabled());
    }

    void rowSelectionModeHighlightsWholeRows()
    {
        FlexGrid g;
        shapeList(g, 4, 4);
        g.setSelectionMode(FlexGrid::SelectionMode::ByRow);
        g.setRow(2);
        g.setCol(2);
        // Set last, as setRow() and setCol() would collapse the block again.
        g.setRowSel(3);
        // Starts at 1 to leave out the fixed column.
        for (int c = 1; c < 4; ++c) {
            QVERIFY(g.selectionModel()->isSelected(g.model()->index(2, c)));
            QVERIFY(g.selectionModel()->isSelected(g.model()->index(3, c)));
        }
        QVERIFY(!g.selectionModel()->isSelected(g.model()->index(1, 2)));
        QCOMPARE(g.col(), 2); // the anchor is the cell; the mode only widens what is shown
    }

    // Scrolled to the last row and column, the fixed rows still stand at the top of the view and
    // the fixed columns at its left, over the cells that scrolled under them, and a press there
    // is a press on the fixed cell.
    void fixedCellsStayInPlaceWhileTheRestScrolls_data()
    {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("fixedCols");
        QTest::newRow("header row and number column") << 1 << 1;
        QTest::newRow("two header rows") << 2 << 0;
        QTest::newRow("two fixed columns") << 0 << 2;
    }

    void fixedCellsStayInPlaceWhileTheRestScrolls()
    {
        QFETCH(int, fixedRows);
        QFETCH(int, fixedCols);
        FlexGrid g;
        g.resize(300, 200);
        shapeList(g, 60, 12);
        g.setFixedRows(fixedRows);
        g.setFixedCols(fixedCols);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int lastRow = g.rows() - 1, lastCol = g.cols() - 1;
        g.scrollTo(g.model()->index(lastRow, lastCol));
        QVERIFY(g.verticalScrollBar()->value() > 0);
        QVERIFY(g.horizontalScrollBar()->value() > 0);
        const QRect view = g.viewport()->rect();
        const QRect last = g.visualRect(g.model()->index(lastRow, lastCol));
        QVERIFY(view.contains(last));
        const int rowHeight = ui::twipsToPixels(FlexGrid::defaultRowHeight);
        const int colWidth = ui::twipsToPixels(600);
        for (int r = 0; r < fixedRows; ++r) {
            // Over the last column, at its own place from the top.
            const QRect cell = g.visualRect(g.model()->index(r, lastCol));
            QCOMPARE(cell.top(), r * rowHeight);
            QCOMPARE(cell.left(), last.left());
            QCOMPARE(g.indexAt(cell.center()), g.model()->index(r, lastCol));
        }
        for (int c = 0; c < fixedCols; ++c) {
            const QRect cell = g.visualRect(g.model()->index(lastRow, c));
            QCOMPARE(cell.left(), c * colWidth);
            QCOMPARE(cell.top(), last.top());
            QCOMPARE(g.indexAt(cell.center()), g.model()->index(lastRow, c));
        }
        if (fixedRows > 0 && fixedCols > 0)
            QCOMPARE(g.visualRect(g.model()->index(0, 0)).topLeft(), QPoint(0, 0));
        // What shows there is the fixed cell: its colour and its text, not the cells beneath.
        const QImage shot = g.viewport()->grab().toImage();
        const QColor button = g.palette().color(QPalette::Button);
        if (fixedRows > 0)
            QCOMPARE(shot.pixelColor(last.left() + 2, 2), button);
        if (fixedCols > 0)
            QCOMPARE(shot.pixelColor(2, last.top() + 2), button);
        QCOMPARE(shot.pixelColor(last.left() + 2, last.top() + 2), g.palette().color(QPalette::Base));
        QSignalSpy fixedClicks(&g, &FlexGrid::fixedCellClick);
        const int currentRow = g.row();
        if (fixedRows > 0) {
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), 2));
            QCOMPARE(fixedClicks.count(), 1);
            QCOMPARE(fixedClicks[0][0].toInt(), 0);
            QCOMPARE(fixedClicks[0][1].toInt(), lastCol);
            QCOMPARE(g.row(), currentRow);
        }
        // The keys bring a cell out from under the bands: up from the last row, the row above
        // shows below the fixed rows.
        g.setFocus();
        g.setRow(lastRow);
        g.setCol(lastCol);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(&g, Qt::Key_Up);
        const QRect up = g.visualRect(g.model()->index(lastRow - 12, lastCol));
        QVERIFY(up.top() >= fixedRows * rowHeight);
        QVERIFY(view.contains(up));
        g.grab().save(QStringLiteral("/tmp/flexgrid_fixed_%1_%2.png").arg(fixedRows).arg(fixedCols));
    }

    // Rows a source gives read like stored ones; a text set on one of their cells replaces the
    // source's, and clearing or cutting the rows back ends the source.
    void rowsFromASourceReadAsStoredOnes()
    {
        FlexGrid g;
        shapeList(g, 2, 3);
        int asked = 0;
        g.setRows(1000001);
        g.setCellSource(1, [&asked](int row, int col) {
            ++asked;
            return QStringLiteral("%1/%2").arg(row).arg(col);
        });
        QCOMPARE(g.textMatrix(0, 2), QStringLiteral("0:2")); // the header row stays stored
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("1/2"));
        QCOMPARE(g.textMatrix(1000000, 0), QStringLiteral("1000000/0"));
        QCOMPARE(g.model()->data(g.model()->index(7, 1)).toString(), QStringLiteral("7/1"));
        QVERIFY(asked >= 3);
        QCOMPARE(int(g.cellAlignment(5, 1) & Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));
        g.setRow(3);
        g.setCol(1);
        QCOMPARE(g.text(), QStringLiteral("3/1"));
        g.setTextMatrix(3, 1, QStringLiteral("замена"));
        QCOMPARE(g.textMatrix(3, 1), QStringLiteral("замена"));
        QCOMPARE(g.textMatrix(3, 2), QStringLiteral("3/2"));
        g.setRows(10); // shorter, still past the source's first row
        QCOMPARE(g.textMatrix(9, 2), QStringLiteral("9/2"));
        QCOMPARE(g.textMatrix(3, 1), QStringLiteral("замена"));
        g.setCols(2);
        QCOMPARE(g.textMatrix(9, 1), QStringLiteral("9/1"));
        g.clear();
        QCOMPARE(g.rows(), 10);
        QCOMPARE(g.textMatrix(3, 1), QString());
        QCOMPARE(g.textMatrix(9, 1), QString());
        g.setTextMatrix(9, 1, QStringLiteral("после"));
        QCOMPARE(g.textMatrix(9, 1), QStringLiteral("после"));

        g.setCellSource(2, [](int row, int col) { return QString::number(row * 10 + col); });
        QCOMPARE(g.textMatrix(9, 1), QStringLiteral("91"));
        g.setRows(2); // back to the stored rows alone: growing again gives empty stored rows
        g.setRows(4);
        QCOMPARE(g.textMatrix(3, 1), QString());
        g.setTextMatrix(3, 1, QStringLiteral("x"));
        QCOMPARE(g.textMatrix(3, 1), QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setCellSource(5, {}));
    }
};

// Supplies main() with the application object the grid needs as a widget; the moc output included
// below belongs to the Q_OBJECT class defined in this source file.
QTEST_MAIN(tst_flexgrid)
#include "tst_flexgrid.moc"
