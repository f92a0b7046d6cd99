#pragma once

// The grids' column widths were chosen in twips for the design's dialog font; the font that
// stands in for it, with the cell margins of this platform, can need a few pixels more for a
// header. Widening such a column (never narrowing one) keeps every header readable.

class QString;

namespace ui
{

class FlexGrid;

// Widens each column whose text in `row` does not fit its width to the width that text needs.
void widenColumnsToFit(FlexGrid& grid, int row);

// The width in twips a cell of the grid needs to show `text` whole.
int cellWidthFor(const FlexGrid& grid, const QString& text);

} // namespace ui
