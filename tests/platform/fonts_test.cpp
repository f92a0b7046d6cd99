/*
 * Checks that old Windows font names resolve, once substitutions are registered, to an installed
 * font with Cyrillic letters and the right pitch: monospaced for Courier New Cyr, proportional for
 * MS Sans Serif. Registration comes first, because the later QFontInfo queries depend on it.
 */
#include "platform/ui/fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QStringList>

namespace
{

class FontSubstitution : public ::testing::TestWithParam<QString>
{
};

TEST_P(FontSubstitution, CourierNewCyrBecomesAMonospacedCyrillicFont)
{
    const QString family = ui::registerFontSubstitutions();
    // The packages the build installs provide one of the two.
    ASSERT_TRUE(family == "Liberation Mono" || family == "DejaVu Sans Mono") << family.toStdString();
    EXPECT_TRUE(QFont::substitutes(GetParam()).contains(family, Qt::CaseInsensitive));

    // QFontInfo describes the font actually chosen, whereas QFont would just repeat the requested
    // name.
    const QFontInfo info(QFont(GetParam(), 10));
    EXPECT_EQ(info.family(), family);
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Cyrillic));
}

// Both spellings are requested, so the substitution must hold whichever letter case is used.
INSTANTIATE_TEST_SUITE_P(Names, FontSubstitution,
                         ::testing::Values(QString("Courier New Cyr"), QString("Courier new cyr")));

TEST(FontSubstitution, PrefersLiberationMono)
{
    // Skipped where the preferred font is missing, since the fallback is then the correct answer.
    if (!QFontDatabase::families().contains("Liberation Mono"))
        GTEST_SKIP() << "Liberation Mono is not installed";
    EXPECT_EQ(ui::cyrillicMonospaceFamily(), "Liberation Mono");
}

TEST(FontSubstitution, DialogFontBecomesAProportionalCyrillicFont)
{
    ui::registerFontSubstitutions();
    const QString family = ui::dialogFamily();
    ASSERT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans") << family.toStdString();
    const QFontInfo info(QFont("MS Sans Serif", 8));
    EXPECT_EQ(info.family(), family);
    EXPECT_FALSE(info.fixedPitch());
    EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Cyrillic));
}

} // namespace
