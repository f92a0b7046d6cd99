/*
 * Turns a stored result into its display text: the control type selects a number with its word,
 * the stored pass/fail wording or one of five level texts, and a null ocenka gives an empty text
 * wherever ocenka is used.
 */
#include "results/mark.h"

namespace results
{

namespace
{

QString numberWithWord(const db::Value& ocenka, const char* const words[4])
{
    if (ocenka.isNull())
        return {};
    const qint32 n = ocenka.toLong();
    // Mark 4 takes words[2] and reads "4 хорошо"; a number outside 2 to 5 prints bare.
    if (n >= 2 && n <= 5)
        return QString::number(n) + QString::fromUtf8(words[n - 2]);
    return QString::number(n);
}

} // namespace

QString markText(const MarkInput& in)
{
    // The mark 3 reads differently under the two mark schemes; the testing stations' reports
    // use the same two wordings.
    static const char* const markWords[4] = {" неудов.", " удовл.", " хорошо", " отлично"};
    static const char* const squareWords[4] = {" неудов.", " удовлет.", " хорошо", " отлично"};

    const qint32 controltype = in.scentipcon.isNull() ? 0 : in.scentipcon.toLong();
    switch (controltype) {
    case 0:
        return numberWithWord(in.ocenka, markWords);
    case 1:
        return in.zachet.toText();
    case 2:
    case 3: {
        if (in.ocenka.isNull())
            return {};
        const qint32 n = in.ocenka.toLong();
        // Level 1 reads levels[0], so the range check keeps the index inside the array.
        if (n < 1 || n > 5)
            return {};
        return in.levels[static_cast<size_t>(n - 1)].toText();
    }
    default:
        return numberWithWord(in.ocenka, squareWords);
    }
}

} // namespace results
