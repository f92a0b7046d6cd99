#include "platform/db/detail/jetsql_text.h"

#include <QChar>
#include <cstdint>
#include <vector>

namespace db::jetsql::text
{

namespace
{

// Decodes one UTF-8 sequence at p (n bytes left); a malformed byte stands for itself.
char32_t next(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0x110000u + c; // above every code point, keeps the order stable
    }
    if (end - p < extra)
        return 0x110000u + c;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0x110000u + c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

// The sort weight of a character: equal for both cases of a letter.
char32_t weight(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // Cyrillic А..Я, а..я, Ё, ё: the 33 letters of the Russian alphabet in its own order, after
    // every other character of the first planes' lower part, so Latin letters come first.
    constexpr char32_t base = 0x30000;
    if (c >= 0x410 && c <= 0x44F) {
        const char32_t index = (c - 0x410) % 32; // а = 0 ... я = 31
        return base + index * 2 + (index > 5 ? 2 : 0);
    }
    if (c == 0x401 || c == 0x451)
        return base + 5 * 2 + 1; // between е (10) and ж (14)
    if (c < 0x10000)
        return QChar::toLower(c);
    return c;
}

bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

std::vector<char32_t> decode(const char* s, int n)
{
    std::vector<char32_t> out;
    out.reserve(static_cast<size_t>(n));
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const auto* end = p + n;
    while (p < end)
        out.push_back(next(p, end));
    return out;
}

// Matches one bracket class starting after '[' at pattern[i]; i is left after ']'.
bool classMatches(const std::vector<char32_t>& pat, size_t& i, char32_t c, bool& wellFormed)
{
    const char32_t w = weight(c);
    bool negate = false;
    if (i < pat.size() && pat[i] == '!') {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    while (i < pat.size() && (pat[i] != ']' || first)) {
        const char32_t lo = pat[i];
        first = false;
        if (i + 2 < pat.size() && pat[i + 1] == '-' && pat[i + 2] != ']') {
            const char32_t hi = pat[i + 2];
            if (weight(lo) <= w && w <= weight(hi))
                found = true;
            i += 3;
        } else {
            if (weight(lo) == w)
                found = true;
            ++i;
        }
    }
    if (i >= pat.size()) {
        wellFormed = false;
        return false;
    }
    ++i; // ']'
    return found != negate;
}

// Whether pattern element at pi matches character c; advances pi past the element.
bool elementMatches(const std::vector<char32_t>& pat, size_t& pi, char32_t c, bool& wellFormed)
{
    const char32_t p = pat[pi];
    if (p == '?') {
        ++pi;
        return true;
    }
    if (p == '#') {
        ++pi;
        return isDigit(c);
    }
    if (p == '[') {
        ++pi;
        return classMatches(pat, pi, c, wellFormed);
    }
    ++pi;
    return weight(p) == weight(c);
}

} // namespace

int compare(const char* a, int an, const char* b, int bn)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    const auto* ea = pa + an;
    const auto* eb = pb + bn;
    // Sorting compares texts that mostly share a long beginning (group and family names): skip
    // the bytes both hold alike, then step back to the start of the character they end in.
    // Every byte that is no continuation byte starts a character (and so does the end), so the
    // part skipped is made of whole characters with equal weights on both sides.
    {
        const auto* start = pa;
        while (pa < ea && pb < eb && *pa == *pb) {
            ++pa;
            ++pb;
        }
        const auto continues = [](const unsigned char* p, const unsigned char* end) {
            return p < end && (*p & 0xC0) == 0x80;
        };
        while (pa > start && (continues(pa, ea) || continues(pb, eb))) {
            --pa;
            --pb;
        }
    }
    while (pa < ea && pb < eb) {
        const unsigned char ca = *pa;
        const unsigned char cb = *pb;
        if (ca < 0x80 && cb < 0x80) {
            // Plain ASCII on both sides: fold and go on without decoding.
            const unsigned wa = ca >= 'A' && ca <= 'Z' ? ca + 32u : ca;
            const unsigned wb = cb >= 'A' && cb <= 'Z' ? cb + 32u : cb;
            if (wa != wb)
                return wa < wb ? -1 : 1;
            ++pa;
            ++pb;
            continue;
        }
        const char32_t wa = weight(next(pa, ea));
        const char32_t wb = weight(next(pb, eb));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

bool like(const char* s, int sn, const char* pattern, int pn)
{
    const std::vector<char32_t> str = decode(s, sn);
    const std::vector<char32_t> pat = decode(pattern, pn);
    // Greedy walk with one remembered star: enough for patterns without nested structure.
    size_t si = 0;
    size_t pi = 0;
    size_t starP = SIZE_MAX;
    size_t starS = 0;
    bool wellFormed = true;
    while (si < str.size()) {
        if (pi < pat.size() && pat[pi] == '*') {
            starP = ++pi;
            starS = si;
            continue;
        }
        if (pi < pat.size()) {
            size_t probe = pi;
            if (elementMatches(pat, probe, str[si], wellFormed) && wellFormed) {
                pi = probe;
                ++si;
                continue;
            }
            if (!wellFormed)
                return false;
        }
        if (starP == SIZE_MAX)
            return false;
        pi = starP;
        si = ++starS;
    }
    while (pi < pat.size() && pat[pi] == '*')
        ++pi;
    return pi == pat.size();
}

} // namespace db::jetsql::text
