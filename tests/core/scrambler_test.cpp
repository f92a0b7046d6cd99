/*
 * Pins the exact output of the password scrambler, from its random generator up to the finished
 * text. Scrambling seeds the generator, XORs the bytes with its draws and packs the result into
 * printable characters; unscrambling unpacks first and then XORs with the same draws. The tests
 * take the generator, the packing and the whole chain separately, so a failure shows which step
 * changed. The last group runs the same steps on the shared globals, where the order of calls is
 * up to the caller.
 */
#include "core/globals.h"
#include "core/scrambler.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <initializer_list>

using namespace core;

namespace
{

// Steps by 37 and wraps at 256, so neighbouring bytes differ widely: from 250 the sequence is 250,
// 31, 68.
QByteArray allBytesFrom(int start, int length)
{
    QByteArray b;
    for (int i = 0; i < length; ++i)
        b.append(static_cast<char>((start + i * 37) & 0xFF));
    return b;
}

// Builds expected text from numeric codes, so the packing test can write its values relative to
// packingBase.
QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray b;
    for (const int c : codes)
        b.append(static_cast<char>(c));
    return b;
}

} // namespace

// The generator is part of the stored format: these numbers pin it.
TEST(PassRandom, DrawsTheFixedSequence)
{
    PassRandom rng;
    EXPECT_EQ(rng.state(), 0x50000u);
    // The state moves on before the number is made. From 0x50000 the product contributes 0xF10000
    // in the low 24 bits, adding 12820163 (0xC39EC3) gives 0xB49EC3 after the mask, and that is
    // divided by 2^24.
    EXPECT_EQ(rng.draw(), 0xB49EC3u / 16777216.0f);
    EXPECT_EQ(rng.state(), (0x50000u * 1140671485u + 12820163u) & 0xFFFFFFu);
}

TEST(PassRandom, RestartDependsOnTheArgumentAlone)
{
    PassRandom a;
    PassRandom b;
    // Moves b two draws ahead of a, so equal results after restart show that the old state plays
    // no part.
    b.draw();
    b.draw();
    EXPECT_EQ(a.restart(-2.5f), b.restart(-2.5f));
    EXPECT_EQ(a.draw(), b.draw());
    EXPECT_NE(PassRandom().restart(-2.5f), PassRandom().restart(-3.5f));
}

TEST(PassRandom, NumbersLieInTheUnitInterval)
{
    PassRandom rng;
    rng.restart(-1.0f);
    for (int i = 0; i < 100000; ++i) {
        const float r = rng.draw();
        ASSERT_GE(r, 0.0f);
        // The upper bound is strict. The largest 24-bit state over 2^24 still fits a float
        // exactly, so it does not round up to 1.
        ASSERT_LT(r, 1.0f);
    }
}

TEST(PassRandom, ReseedKeepsTheLowByte)
{
    PassRandom rng;
    rng.restart(-7.0f);
    const auto low = rng.state() & 0xFFu;
    rng.reseed(0.375f);
    EXPECT_EQ(rng.state() & 0xFFu, low);
    // The upper 16 bits of the state become the two halves of the float's bits XORed together:
    // 0x3EC0 with 0x0000 gives 0x3EC0. The low byte is left from before, so a reseed alone does
    // not fix the whole state.
    const std::uint32_t bits = 0x3EC00000u; // 0.375f
    EXPECT_EQ(rng.state() >> 8, ((bits >> 16) ^ bits) & 0xFFFFu);
}

struct KnownAnswer {
    const char* name;
    QByteArray plain;
    QByteArray scrambled;
};

// Prints the case by name in test output, since the byte arrays may hold unprintable characters.
void PrintTo(const KnownAnswer& k, std::ostream* os)
{
    *os << k.name;
}

class ScramblerKnownAnswer : public ::testing::TestWithParam<KnownAnswer>
{
};

// A testing station configured from these values must log in, so the forms may never change.
TEST_P(ScramblerKnownAnswer, ScramblesToTheStoredForm)
{
    const KnownAnswer& k = GetParam();
    EXPECT_EQ(scrambler::scramble(k.plain), k.scrambled);
    EXPECT_EQ(scrambler::unscramble(k.scrambled), k.plain);
}

// The Cyrillic case is given as raw code page 1251 bytes, so it does not depend on the encoding of
// the source. The zero-byte case passes its length, because the text would otherwise end at the
// zero.
INSTANTIATE_TEST_SUITE_P(
    Passwords, ScramblerKnownAnswer,
    ::testing::Values(KnownAnswer{"empty", QByteArray(), QByteArray()},
                      KnownAnswer{"oneLetter", QByteArray("a"), QByteArray("T`")},
                      KnownAnswer{"demoOwner", QByteArray("demo-owner"), QByteArray("QlUo:^BVbG=TJ0")},
                      KnownAnswer{"cyrillic1251", QByteArray("\xCF\xE0\xF0\xEE\xEB\xFC"), QByteArray(":ihE;X18")},
                      KnownAnswer{"withZeroByte", QByteArray("a\0b", 3), QByteArray("TIZk")}),
    [](const ::testing::TestParamInfo<KnownAnswer>& info) { return std::string(info.param.name); });

// Pairs of plain length and expected scrambled length.
class ScramblerLength : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(ScramblerLength, GivesFourCharactersForEveryThree)
{
    const auto [plainLength, scrambledLength] = GetParam();
    EXPECT_EQ(scrambler::scramble(QByteArray(plainLength, 'x')).size(), scrambledLength);
}

// Each group of up to three bytes costs one extra character, so a short last group still pays for
// its own: 4 bytes give 4 + 2 = 6, and 10 give 12 + 2 = 14.
INSTANTIATE_TEST_SUITE_P(Lengths, ScramblerLength,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4},
                                           std::pair{4, 6}, std::pair{5, 7}, std::pair{6, 8}, std::pair{9, 12},
                                           std::pair{10, 14}));

TEST(Scrambler, RoundTripsEveryByteValueAtEveryLength)
{
    // Lengths 0 to 10 cover the empty input and last groups of one, two and three bytes, the
    // places where packing and unpacking could disagree.
    for (int length = 0; length <= 10; ++length) {
        for (int start = 0; start < 256; ++start) {
            const QByteArray plain = allBytesFrom(start, length);
            const QByteArray scrambled = scrambler::scramble(plain);
            ASSERT_EQ(scrambler::unscramble(scrambled), plain) << "length " << length << " start " << start;
            ASSERT_TRUE(scrambler::isScrambledForm(scrambled));
        }
    }
    // Every single byte value in every position of a three-byte group.
    for (int c = 0; c < 256; ++c) {
        for (int pos = 0; pos < 3; ++pos) {
            QByteArray plain("abc");
            plain[pos] = static_cast<char>(c);
            ASSERT_EQ(scrambler::unscramble(scrambler::scramble(plain)), plain) << c << " at " << pos;
        }
    }
}

TEST(Scrambler, EveryCharacterLiesInThePackingRange)
{
    for (int c = 0; c < 256; ++c) {
        // Seven bytes make two full groups and a last group of one, so the short group is checked
        // as well.
        const QByteArray scrambled = scrambler::scramble(QByteArray(7, static_cast<char>(c)));
        for (const char ch : scrambled) {
            const int code = static_cast<unsigned char>(ch);
            ASSERT_GE(code, scramblerconst::packingBase);
            ASSERT_LE(code, scramblerconst::packingBase + 63);
        }
    }
}

TEST(Scrambler, PackingPutsTheTopBitsIntoTheFourthCharacter)
{
    // Without the XOR step: 0xC1 0x42 0x83 has low bits 1, 2, 3 and top bits 3, 1, 2.
    const QByteArray packed = scrambler::passencode(QByteArray("\xC1\x42\x83"));
    const int b = scramblerconst::packingBase;
    // The fourth character holds the top bit pairs with the first byte's pair highest: 3 * 16 + 1
    // * 4 + 2 = 54.
    EXPECT_EQ(packed, bytes({b + 1, b + 2, b + 3, b + (3 * 16 + 1 * 4 + 2)}));
    EXPECT_EQ(scrambler::passdecode(packed), QByteArray("\xC1\x42\x83"));
    // A last group of one character.
    EXPECT_EQ(scrambler::passencode(QByteArray("\xFF")), bytes({b + 63, b + 48}));
}

TEST(Scrambler, IsDeterministicAndDependsOnTheSeed)
{
    const QByteArray plain("secret");
    EXPECT_EQ(scrambler::scramble(plain), scrambler::scramble(plain));
    // The two seeds differ only in their last letter, so the whole seed text has to count.
    EXPECT_NE(scrambler::scramble(plain, "Abcdefgh"), scrambler::scramble(plain, "Abcdefgi"));
    EXPECT_NE(scrambler::scramble(plain, "Abcdefgh"), scrambler::scramble(plain));
}

TEST(Scrambler, ForeignTextDecodesWithoutFailing)
{
    EXPECT_FALSE(scrambler::isScrambledForm("a b"));   // space is below the range
    // Five characters would be a full group of four and a lone one, but a last group has at least
    // two. The zeros themselves are in range, as the next line shows.
    EXPECT_FALSE(scrambler::isScrambledForm("00000")); // no length passencode gives
    EXPECT_TRUE(scrambler::isScrambledForm("0o"));
    // Nine characters are two full groups, giving 3 + 3 bytes, and a single leftover that gives
    // none. For the same reason "0" below decodes to nothing.
    EXPECT_EQ(scrambler::unscramble("~~~~~~~~~").size(), 6); // low six bits only, no overrun
    EXPECT_EQ(scrambler::unscramble("0").size(), 0);
}

// These steps work on the program's shared globals, so they are reset before and after each test
// to keep a seed or password from leaking into another.
class ProgramWideSteps : public ::testing::Test
{
  protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

TEST_F(ProgramWideSteps, WorkInPlaceOnPasswork)
{
    globals().passseedstring = scramblerconst::seedText;
    globals().passwork = "demo-owner";
    passseed();
    passxor();
    passencode();
    EXPECT_EQ(globals().passwork, scrambler::scramble("demo-owner"));

    // Decoding undoes the packing first and the XOR second. A fresh passseed is needed, because
    // XOR restores the text only when it meets the same draws as before.
    passseed();
    passdecode();
    passxor();
    EXPECT_EQ(globals().passwork, QByteArray("demo-owner"));
}

TEST_F(ProgramWideSteps, SeedRestartsTheSequenceEveryTime)
{
    globals().passseedstring = scramblerconst::seedText;
    globals().passwork = "abc";
    passseed();
    passxor();
    // Kept as the reference: the same text must give these bytes again after a new seed, and
    // different ones without it.
    const QByteArray first = globals().passwork;
    globals().passwork = "abc";
    passxor(); // without a new seed the generator goes on and draws other bytes
    EXPECT_NE(globals().passwork, first);
    globals().passwork = "abc";
    passseed();
    passxor();
    EXPECT_EQ(globals().passwork, first);
}
