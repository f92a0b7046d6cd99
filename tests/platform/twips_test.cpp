/*
 * Checks the conversion between twips, of which 1440 make an inch, and pixels at a given
 * resolution: a table of cases for one direction, fixed values and a round trip for the other, and
 * the rectangle and size helpers against the single conversion.
 */
#include "platform/ui/twips.h"

#include <gtest/gtest.h>

namespace
{

struct TwipsCase {
    const char* name;
    int twips;
    qreal dpi;
    int pixels;
};

void PrintTo(const TwipsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Twips : public ::testing::TestWithParam<TwipsCase>
{
};

TEST_P(Twips, FifteenToAPixelAtNinetySixDpi)
{
    EXPECT_EQ(ui::twipsToPixels(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

// Pixels are twips times dpi over 1440, rounded to the nearest: 50 at 96 dpi is 3.33 and gives 3,
// 100 is 6.67 and gives 7.
INSTANTIATE_TEST_SUITE_P(Cases, Twips,
                         ::testing::Values(TwipsCase{"one_pixel", 15, 96, 1}, TwipsCase{"frame_width", 9375, 96, 625},
                                           TwipsCase{"grid_column", 405, 96, 27}, TwipsCase{"rounds_down", 50, 96, 3},
                                           TwipsCase{"rounds_up", 100, 96, 7}, TwipsCase{"negative_top", -360, 96, -24},
                                           TwipsCase{"zero", 0, 96, 0}, TwipsCase{"inch_at_144_dpi", 1440, 144, 144},
                                           TwipsCase{"inch_at_192_dpi", 1440, 192, 192},
                                           TwipsCase{"frame_at_120_dpi", 9375, 120, 781}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Twips, PixelsBackToTwips)
{
    EXPECT_EQ(ui::pixelsToTwips(1, 96), 15);
    EXPECT_EQ(ui::pixelsToTwips(144, 144), 1440);
    EXPECT_EQ(ui::pixelsToTwips(ui::twipsToPixels(9375, 96), 96), 9375);
}

// The screen's resolution varies between machines, so the expected sizes are computed from it.
TEST(Twips, RectangleUsesTheScreensResolution)
{
    const qreal dpi = ui::logicalDpi();
    EXPECT_GT(dpi, 0);
    EXPECT_EQ(ui::fromTwips(0, 720, 9375, 2415),
              QRect(0, ui::twipsToPixels(720, dpi), ui::twipsToPixels(9375, dpi), ui::twipsToPixels(2415, dpi)));
    EXPECT_EQ(ui::sizeFromTwips(6690, 3195), QSize(ui::twipsToPixels(6690, dpi), ui::twipsToPixels(3195, dpi)));
}

} // namespace
