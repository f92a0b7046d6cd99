#include "platform/ui/gridfit.h"

#include "platform/ui/flexgrid.h"
#include "platform/ui/twips.h"

#include <QFontMetrics>
#include <QStyle>

namespace ui
{

int cellWidthFor(const FlexGrid& grid, const QString& text)
{
    // The item view keeps the focus-frame margin (plus one) on each side of a cell's text twice,
    // once when it lays the cell out and once when it draws the text, and the grid line takes
    // the cell's last pixel.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const int pixels = QFontMetrics(grid.font()).horizontalAdvance(text) + 4 * margin + 1;
    return pixelsToTwips(pixels) + 1;
}

void widenColumnsToFit(FlexGrid& grid, int row)
{
    if (row < 0 || row >= grid.rows())
        return;
    for (int c = 0; c < grid.cols(); ++c) {
        const int width = grid.colWidth(c);
        if (width == 0)
            continue; // a hidden column stays hidden
        const int needed = cellWidthFor(grid, grid.textMatrix(row, c));
        if (needed > width)
            grid.setColWidth(c, needed);
    }
}

} // namespace ui
