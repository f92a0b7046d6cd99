// Widening grid columns to their texts: never narrower, hidden columns left hidden.

#include "platform/ui/flexgrid.h"
#include "platform/ui/gridfit.h"

#include <gtest/gtest.h>

namespace
{

TEST(GridFit, WidensOnlyColumnsWhoseTextDoesNotFit)
{
    ui::FlexGrid grid;
    grid.setCols(4);
    grid.setRows(2);
    grid.setTextMatrix(0, 0, QStringLiteral("Очень длинный заголовок столбца"));
    grid.setColWidth(0, 300);
    grid.setTextMatrix(0, 1, QStringLiteral("№"));
    grid.setColWidth(1, 2000);
    grid.setTextMatrix(0, 2, QStringLiteral("Скрытый заголовок"));
    grid.setColWidth(2, 0);
    grid.setTextMatrix(1, 3, QStringLiteral("только во второй строке, длинный текст"));
    grid.setColWidth(3, 300);

    ui::widenColumnsToFit(grid, 0);
    EXPECT_GT(grid.colWidth(0), 300);
    EXPECT_EQ(grid.colWidth(0), ui::cellWidthFor(grid, grid.textMatrix(0, 0)));
    EXPECT_EQ(grid.colWidth(1), 2000);
    EXPECT_EQ(grid.colWidth(2), 0);
    EXPECT_EQ(grid.colWidth(3), 300); // row 1 was not asked about

    ui::widenColumnsToFit(grid, 1);
    EXPECT_GT(grid.colWidth(3), 300);
    ui::widenColumnsToFit(grid, 5); // no such row: nothing changes
    EXPECT_EQ(grid.colWidth(1), 2000);
}

TEST(GridFit, LongerTextNeedsMore)
{
    ui::FlexGrid grid;
    EXPECT_LT(ui::cellWidthFor(grid, QStringLiteral("ab")), ui::cellWidthFor(grid, QStringLiteral("abcdefgh")));
    EXPECT_GT(ui::cellWidthFor(grid, QString()), 0); // the margins alone
}

} // namespace
