/*
 * Turns the lines of a question file into TextQuestion records. parseTestText walks forward with
 * one index: to a № line, to a * line with the answer type, through the body to the ! line with
 * the key, then round again. The body is cut into parts by markStarts, which also strips the
 * marks, and the key is read last because it refers to those parts by number. A fault or the end
 * of input returns what was completed so far.
 */
#include "interchange/testtext.h"

#include <functional>

namespace interchange
{

namespace
{

// The marks of right-hand items in the body, eight at most.
const QString bodyLetters = QStringLiteral("абвгдежз");
// A letter's place here, counted from 1, is the right-hand item it names. The ninth letter is
// beyond the eight possible items, so a pair using it sets the left-hand item to none, while a
// letter not listed leaves it as it was.
const QString keyLetters = QStringLiteral("АБВГДЕЖЗИ");

// Only blanks are trimmed: a tab belongs to the text.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

QStringList blankSeparated(const QString& s)
{
    // Runs of blanks count as one separator, so no part is empty and its first character can be
    // read without a check.
    return s.split(u' ', Qt::SkipEmptyParts);
}

struct Fault {
    int line;
    QString what;
};

// The lines at which the numbered parts start: the first line marked for part 1, after it the
// first marked for part 2, and so on. Those lines lose their two marking characters.
std::vector<int> markStarts(QStringList& body, const std::function<bool(const QString&, int)>& marks)
{
    std::vector<int> starts;
    int k = 1;
    for (int i = 0; i < body.size(); ++i) {
        if (marks(body[i], k)) {
            starts.push_back(i);
            body[i] = body[i].mid(2);
            ++k;
        }
    }
    return starts;
}

// Joins the lines from `from` up to but not including `to`, both counted from 0.
QString joined(const QStringList& body, int from, int to)
{
    return body.mid(from, to - from).join(u'\n');
}

} // namespace

TextParse parseTestText(const QStringList& lines)
{
    TextParse out;
    const int n = static_cast<int>(lines.size());
    // Counted from 0; messages and stored line numbers use pos + 1.
    int pos = 0;
    auto stopAt = [&out](int line, const QString& what) {
        out.errorLine = line;
        out.error = what;
    };
    // The next line; false when the input has no further line.
    auto next = [&pos, n] {
        if (pos + 1 >= n)
            return false;
        ++pos;
        return true;
    };
    if (n == 0)
        return out;
    for (;;) {
        // The line just read is not looked at when it is the last one.
        if (pos == n - 1)
            return out;
        // Anything before the number line is passed over, which covers file headers and remarks
        // after a key.
        while (!lines[pos].startsWith(u'№'))
            if (!next())
                return out;
        TextQuestion q;
        q.numberLine = pos + 1;
        {
            bool ok = false;
            q.number = trimBlanks(lines[pos].mid(1)).toInt(&ok);
            if (!ok) {
                stopAt(pos + 1, QStringLiteral("после «№» нет номера вопроса"));
                return out;
            }
        }
        if (!next())
            return out;
        // Lines between number and type are ignored, even one that starts with № again; the first
        // number stands.
        while (!lines[pos].startsWith(u'*'))
            if (!next())
                return out;
        {
            const QString rest = trimBlanks(lines[pos].mid(1));
            // Only the first character after the blanks counts. An empty rest gives the null
            // character, which lies below 1 and so fails the check.
            const QChar d = rest.isEmpty() ? QChar() : rest[0];
            if (d < u'1' || d > u'5') {
                stopAt(pos + 1, QStringLiteral("после «*» нет типа ответа (цифры от 1 до 5)"));
                return out;
            }
            q.type = d.unicode() - u'0';
        }
        if (!next())
            return out;
        QStringList body;
        std::vector<int> bodyLine; // file line of each body line
        // Within the body only ! and + at the start of a line have a meaning; № and * are plain
        // text here. Dropped + lines do not count towards the limit.
        while (!lines[pos].startsWith(u'!')) {
            if (!lines[pos].startsWith(u'+')) {
                if (body.size() == maxBodyLines) {
                    stopAt(pos + 1, QStringLiteral("в вопросе больше %1 строк").arg(maxBodyLines));
                    return out;
                }
                body << lines[pos];
                bodyLine.push_back(pos + 1);
            }
            if (!next())
                return out;
        }
        q.keyLine = pos + 1;
        const QString key = trimBlanks(lines[pos].mid(1));
        // Returns the result so that a check can report and leave in one statement. Faults found
        // from here on carry the key line, since the body is examined only once the key is
        // reached.
        auto fault = [&](const QString& what) {
            stopAt(q.keyLine, what);
            return out;
        };
        const int count = static_cast<int>(body.size());
        auto numbered = [](const QString& line, int k) {
            // Without the bound, the tenth mark would be the character after 9, a colon.
            return k <= 9 && line.size() >= 2 && line[0] == QChar(u'0' + k) && line[1] == u')';
        };
        int firstRight = count;
        // The right-hand items are cut out first, because the left column ends where they begin.
        // The bound of 8 also keeps the index inside bodyLetters.
        if (q.type == 4) {
            const std::vector<int> rstarts = markStarts(body, [](const QString& line, int r) {
                return r <= 8 && line.size() >= 2 && line[0] == bodyLetters[r - 1] && line[1] == u')';
            });
            if (!rstarts.empty())
                firstRight = rstarts.front();
            for (size_t r = 0; r < rstarts.size(); ++r) {
                const int to = r + 1 < rstarts.size() ? rstarts[r + 1] : count;
                q.rightItems << joined(body, rstarts[r], to);
            }
        }
        if (q.type != 3) {
            // For a matching question the marks are sought in the whole body, so that a number
            // standing after the first right-hand item is found and refused below instead of
            // vanishing into that item's text.
            const std::vector<int> starts = markStarts(body, numbered);
            const int end = q.type == 4 ? firstRight : count;
            for (size_t k = 0; k < starts.size(); ++k) {
                if (starts[k] >= end)
                    return fault(QStringLiteral("пункт %1) левого столбца стоит после пунктов правого (строка %2)")
                                     .arg(k + 1)
                                     .arg(bodyLine[starts[k]]));
                const int to = k + 1 < starts.size() ? std::min(starts[k + 1], end) : end;
                q.answers << joined(body, starts[k], to);
            }
            // The text is whatever precedes the first item, or the whole left part when there is
            // none.
            q.text = joined(body, 0, starts.empty() ? end : starts.front());
            if ((starts.empty() ? end : starts.front()) == 0)
                return fault(QStringLiteral("у вопроса нет текста"));
        } else {
            if (count == 0)
                return fault(QStringLiteral("у вопроса нет текста"));
            // Numbered lines stay in the text for this type, since the accepted answers come from
            // the key.
            q.text = body.join(u'\n');
        }
        // Type 3 has no answers yet at this point and makes the same check after splitting its
        // key.
        for (const QStringList* list : {&q.answers, &q.rightItems})
            for (const QString& a : *list)
                if (a.size() > maxTextLength)
                    return fault(QStringLiteral("ответ длиннее %1 символов").arg(maxTextLength));

        switch (q.type) {
        case 1: {
            bool digits = !key.isEmpty();
            // isDigit also accepts digits of other scripts, hence the bound of 128.
            for (QChar c : key)
                digits = digits && c.isDigit() && c.unicode() < 128;
            // A key that is too long becomes 0 and is refused like a wrong number, so 007 fails.
            const int v = digits && key.size() <= 2 ? key.toInt() : 0;
            if (v < 1 || v > 12)
                return fault(QStringLiteral("ключ вопроса с одним ответом должен быть числом от 1 до 12"));
            // A valid number beyond the answers marks none: with four answers, key 11 leaves all
            // four wrong.
            q.right.assign(q.answers.size(), false);
            if (v <= q.answers.size())
                q.right[v - 1] = true;
            break;
        }
        case 2: {
            // Each digit stands alone, so 13 and 1 3 both mark answers 1 and 3. Digits beyond the
            // answers are ignored, and an empty key marks none.
            q.right.assign(q.answers.size(), false);
            for (QChar c : key) {
                if (c == u' ')
                    continue;
                if (c < u'1' || c > u'9')
                    return fault(QStringLiteral("в ключе вопроса с несколькими ответами допустимы только цифры от 1 "
                                                "до 9 и пробелы"));
                const int d = c.unicode() - u'0';
                if (d <= q.answers.size())
                    q.right[d - 1] = true;
            }
            break;
        }
        case 3: {
            // Empty parts are kept: a;;b gives three answers, the middle one empty, and an empty
            // key gives one empty answer.
            const QStringList parts = key.split(u';');
            if (parts.size() > 12)
                return fault(QStringLiteral("в ключе больше 12 ответов"));
            for (const QString& p : parts)
                q.answers << trimBlanks(p);
            for (const QString& a : q.answers)
                if (a.size() > maxTextLength)
                    return fault(QStringLiteral("ответ длиннее %1 символов").arg(maxTextLength));
            break;
        }
        case 4: {
            const QStringList parts = blankSeparated(key);
            if (parts.isEmpty())
                return fault(QStringLiteral("ключ вопроса на соответствие пуст"));
            // 0 means no right-hand item and remains for items the key does not name.
            q.match.assign(q.answers.size(), 0);
            for (const QString& p : parts) {
                if (p[0] < u'1' || p[0] > u'9')
                    return fault(QStringLiteral("пара «%1» ключа не начинается с цифры от 1 до 9").arg(p));
                const int k = p[0].unicode() - u'0';
                // Only the first two characters of a pair count, in either letter case. The index
                // starts at 0 and match at 1: 2В has index 2 and sets match[1] to 3, given three
                // right-hand items. A later pair for the same item replaces an earlier one.
                const int letter = p.size() >= 2 ? static_cast<int>(keyLetters.indexOf(p[1].toUpper())) : -1;
                if (letter < 0 || k > q.answers.size())
                    continue;
                // A letter beyond the question's right-hand items leaves the item without one.
                q.match[k - 1] = letter + 1 <= q.rightItems.size() ? letter + 1 : 0;
            }
            break;
        }
        case 5: {
            const QStringList parts = blankSeparated(key);
            if (parts.isEmpty())
                return fault(QStringLiteral("ключ вопроса на последовательность пуст"));
            if (parts.size() > 12)
                return fault(QStringLiteral("в ключе больше 12 номеров"));
            for (const QString& p : parts) {
                if (!p[0].isDigit() || p[0].unicode() >= 128)
                    return fault(QStringLiteral("номер «%1» ключа не начинается с цифры").arg(p));
                // Just the first digit is taken, so 3 1 2 gives {3, 1, 2} and a part 12 gives 1.
                q.order.push_back(p[0].unicode() - u'0');
            }
            break;
        }
        }
        // The question is added only here, so one cut off by the end of input leaves no trace.
        out.questions.push_back(std::move(q));
        if (!next())
            return out;
    }
}

} // namespace interchange
