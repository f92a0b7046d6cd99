/*
 * Turns a byte string into printable characters and back. A seeded generator supplies one XOR byte
 * per password byte, and the packing step stores every three bytes as four characters of six bits
 * each. The functions in namespace scrambler take their generator and data as arguments; the
 * argument-free ones at the end run the same steps on globals() and one shared generator. Both
 * directions must start from the same seeding, since XOR with the same sequence cancels itself.
 */
#include "core/scrambler.h"

#include "core/globals.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace core
{

static_assert(std::numeric_limits<float>::is_iec559, "the generator relies on IEEE-754 single precision");

namespace
{
constexpr std::uint32_t mask24 = 0xFFFFFF;
constexpr float twoPowMinus24 = 1.0f / 16777216.0f;

// The only generator of the program: nothing but the scrambler draws from it.
PassRandom& programRandom()
{
    static PassRandom rng;
    return rng;
}
} // namespace

float PassRandom::draw()
{
    // The 32-bit product may wrap without harm: 2^24 divides 2^32, so the low 24 bits kept by the
    // mask are still right.
    state_ = (state_ * 1140671485u + 12820163u) & mask24;
    // A 24-bit integer fits a float's mantissa, so the number is exact.
    return static_cast<float>(state_) * twoPowMinus24;
}

float PassRandom::restart(float x)
{
    const std::uint32_t b = std::bit_cast<std::uint32_t>(x);
    state_ = (b + (b >> 24)) & mask24;
    return draw();
}

void PassRandom::reseed(float y)
{
    const std::uint32_t b = std::bit_cast<std::uint32_t>(y);
    // Only bits 8 to 23 of the state are replaced. The low byte survives, so the result depends on
    // the state before the call as well as on y.
    const std::uint32_t h = ((b >> 16) ^ b) & 0xFFFF;
    state_ = (state_ & 0xFF) | (h << 8);
}

namespace scrambler
{

void passseed(PassRandom& rng, const QByteArray& seedText)
{
    // The argument is evaluated first, so restart discards whatever state earlier draws left, and
    // only then does reseed work on the new state. From here on the sequence depends on the seed
    // text alone.
    rng.reseed(rng.restart(scramblerconst::restartValue));
    for (const char ch : seedText) {
        const auto a = static_cast<std::uint32_t>(static_cast<unsigned char>(ch));
        // The returned number is not needed; the call advances the state that the product below
        // reads.
        rng.draw();
        // x = -(r * a) rounded once to single precision. r * a is state * a / 2^24 exactly, and
        // the integer product (at most 32 bits) rounds to a float the same way everywhere; the
        // scaling by a power of two is exact.
        const float x = -(static_cast<float>(rng.state() * a) * twoPowMinus24);
        rng.reseed(rng.restart(x));
    }
}

void passxor(PassRandom& rng, QByteArray& work)
{
    for (char& ch : work) {
        const float r = rng.draw();
        // Takes the top eight bits of the 24-bit state: state 0x800000 gives r = 0.5 and k = 128.
        const auto k = static_cast<unsigned>(r * 256.0f); // exact: 256 is a power of two
        ch = static_cast<char>((k ^ static_cast<unsigned char>(ch)) & 0xFF);
    }
}

QByteArray passencode(const QByteArray& work)
{
    const qsizetype n = work.size();
    QByteArray out;
    out.reserve(n + (n + 2) / 3);
    // h collects the top two bits of up to three bytes, the first byte's in the highest place. For
    // the single byte 193, the low six bits are 1 and give code 49, the top bits are 3 and give h
    // = 48, so the output is the codes 49 and 96.
    int h = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        const int c = static_cast<unsigned char>(work[i - 1]);
        out.append(static_cast<char>(scramblerconst::packingBase + (c & 63)));
        const int t = c / 64;
        switch (i % 3) {
        case 1:
            h |= t * 16;
            break;
        case 2:
            h |= t * 4;
            break;
        default:
            h |= t;
            out.append(static_cast<char>(scramblerconst::packingBase + h));
            h = 0;
            break;
        }
    }
    // An incomplete last group still needs its character of top bits, so 5 bytes become 5 + 2 = 7
    // characters.
    if (n % 3 != 0)
        out.append(static_cast<char>(scramblerconst::packingBase + h));
    return out;
}

QByteArray passdecode(const QByteArray& work)
{
    const qsizetype m = work.size();
    if (m == 0)
        return {};
    // Undoes the length growth by dropping one character of top bits per started group: 7
    // characters give 6 - 1 = 5 bytes, 2 give 1.
    const qsizetype n = (m - 1) - (m - 1) / 4;
    auto code = [&](qsizetype pos) { // 1-based, as the positions of the format are counted
        return (static_cast<unsigned char>(work[pos - 1]) - scramblerconst::packingBase) & 63;
    };
    QByteArray out(n, '\0');
    qsizetype p = 0;
    qsizetype q = 0;
    int t = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        ++p;
        const int v = code(p);
        int u = 0;
        switch (i % 3) {
        case 1:
            // The top bits of a group stand in its fourth character, or in the last character of
            // the text when the group is short. With 7 characters the second group looks at min(8,
            // 7) = 7.
            q = std::min(q + 4, m);
            t = code(q);
            u = (t / 16) & 3;
            break;
        case 2:
            u = (t / 4) & 3;
            break;
        default:
            u = t & 3;
            // Steps over the character of top bits, which t already holds.
            ++p;
            break;
        }
        out[i - 1] = static_cast<char>((u * 64) | v);
    }
    return out;
}

QByteArray scramble(const QByteArray& plain, const QByteArray& seedText)
{
    // A generator of its own leaves the shared one and globals() untouched.
    PassRandom rng;
    passseed(rng, seedText);
    QByteArray work = plain;
    passxor(rng, work);
    return passencode(work);
}

QByteArray unscramble(const QByteArray& scrambled, const QByteArray& seedText)
{
    PassRandom rng;
    passseed(rng, seedText);
    QByteArray work = passdecode(scrambled);
    passxor(rng, work);
    return work;
}

bool isScrambledForm(const QByteArray& text)
{
    // A group of one, two or three bytes takes two, three or four characters, so a remainder of 1
    // cannot occur. Empty text passes and decodes to an empty password.
    if (text.size() % 4 == 1)
        return false;
    for (const char ch : text) {
        const int c = static_cast<unsigned char>(ch);
        if (c < scramblerconst::packingBase || c > scramblerconst::packingBase + 63)
            return false;
    }
    return true;
}

} // namespace scrambler

void passseed()
{
    scrambler::passseed(programRandom(), globals().passseedstring);
}

void passxor()
{
    scrambler::passxor(programRandom(), globals().passwork);
}

void passencode()
{
    globals().passwork = scrambler::passencode(globals().passwork);
}

void passdecode()
{
    globals().passwork = scrambler::passdecode(globals().passwork);
}

} // namespace core
