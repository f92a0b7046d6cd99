#pragma once

// The owner password is kept in velrconf.ini and in the testing stations' zmconf10.ini in a
// scrambled form of printable characters. Scrambling is passseed, passxor, passencode;
// unscrambling is passseed, passdecode, passxor. A testing station decodes the same values, so
// the constants below and the generator must never change: a station configured with other
// values cannot log in. Everything works on bytes (Windows-1251 codes), never on Unicode text,
// because the XOR step yields bytes such as 0x00 and 0x98 that have no Unicode meaning.

#include <QByteArray>
#include <cstdint>

namespace core
{

namespace scramblerconst
{
// Seed text mixed into the generator before every scrambling and unscrambling.
inline constexpr char seedText[] = "Qvrlnkat";
// The argument with which passseed restarts the generator.
inline constexpr float restartValue = -31415.0f;
// Every scrambled character lies in packingBase .. packingBase + 63, that is "0" .. "o".
inline constexpr int packingBase = 48;
} // namespace scramblerconst

// The generator behind the scrambler: a 24-bit linear congruential generator
//     state = (state * 1140671485 + 12820163) mod 2^24,  number = state / 2^24
// computed in integers, so every compiler and machine draws the same single-precision numbers.
class PassRandom
{
  public:
    // The next number r of the sequence, 0 <= r < 1.
    float draw();
    // Restarts the sequence at a state that depends on x alone (its IEEE-754 bit pattern b:
    // state = (b + b / 2^24) mod 2^24), then draws.
    float restart(float x);
    // Re-seeds from y: the 16 middle bits of the state become the XOR of the two halves of the
    // bit pattern of y; the low 8 bits stay.
    void reseed(float y);

    std::uint32_t state() const { return state_; }

  private:
    std::uint32_t state_ = 0x50000;
};

// The steps of the scrambler as plain functions on a byte string and a generator.
namespace scrambler
{
void passseed(PassRandom& rng, const QByteArray& seedText);
void passxor(PassRandom& rng, QByteArray& work);
QByteArray passencode(const QByteArray& work);
// A text that passencode did not produce (a character outside the packing range) still decodes
// without failing: only the low six bits of each character count.
QByteArray passdecode(const QByteArray& work);

QByteArray scramble(const QByteArray& plain, const QByteArray& seedText = scramblerconst::seedText);
QByteArray unscramble(const QByteArray& scrambled, const QByteArray& seedText = scramblerconst::seedText);

// True when every character lies in the packing range and the length is one passencode gives.
bool isScrambledForm(const QByteArray& text);
} // namespace scrambler

// The steps on the program-wide passwork, passseedstring and generator, in the order the
// callers use them: passseed, passxor, passencode to scramble; passseed, passdecode, passxor to
// unscramble.
void passseed();
void passxor();
void passencode();
void passdecode();

} // namespace core
