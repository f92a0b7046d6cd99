/*
 * Cuts the text of an SQL statement into tokens in one left-to-right pass and raises an error at
 * the first piece that fits none. tokenize picks a branch by the current character; the branch
 * consumes its characters, appends a token and returns to the loop. Unquoted words go through
 * keywordOf, which decides between keyword and plain name. Malformed pieces go to syntax, which
 * builds the message around the offending token and throws through raise. The views in the tokens
 * point into the caller's text, so that text must outlive them.
 */
#include "platform/db/detail/jetsql_lexer.h"

#include "platform/db/engine.h"

#include <array>
#include <string_view>
#include <vector>

namespace db::jetsql::detail
{

namespace
{

struct KeywordEntry {
    std::string_view word;
    Kw kw;
};

// Words must be lower case and at most 11 letters long, because keywordOf lowers its input before
// comparing and uses the length as an index.
constexpr std::array<KeywordEntry, 40> keywords{{
    {"all", Kw::All},
    {"and", Kw::And},
    {"as", Kw::As},
    {"asc", Kw::Asc},
    {"between", Kw::Between},
    {"by", Kw::By},
    {"delete", Kw::Delete},
    {"desc", Kw::Desc},
    {"distinct", Kw::Distinct},
    {"distinctrow", Kw::DistinctRow},
    {"exists", Kw::Exists},
    {"false", Kw::False},
    {"from", Kw::From},
    {"full", Kw::Full},
    {"group", Kw::Group},
    {"having", Kw::Having},
    {"in", Kw::In},
    {"inner", Kw::Inner},
    {"insert", Kw::Insert},
    {"into", Kw::Into},
    {"is", Kw::Is},
    {"join", Kw::Join},
    {"left", Kw::Left},
    {"like", Kw::Like},
    {"mod", Kw::Mod},
    {"not", Kw::Not},
    {"null", Kw::Null},
    {"on", Kw::On},
    {"or", Kw::Or},
    {"order", Kw::Order},
    {"outer", Kw::Outer},
    {"right", Kw::Right},
    {"select", Kw::Select},
    {"set", Kw::Set},
    {"top", Kw::Top},
    {"true", Kw::True},
    {"union", Kw::Union},
    {"update", Kw::Update},
    {"values", Kw::Values},
    {"where", Kw::Where},
}};

Kw keywordOf(QStringView word)
{
    // The length of "distinctrow", the longest entry. It sizes both the buffer and the length
    // table, so a longer keyword needs it raised.
    constexpr size_t longest = 11;
    if (word.isEmpty() || static_cast<size_t>(word.size()) > longest)
        return Kw::None;
    char lower[longest + 1];
    for (qsizetype i = 0; i < word.size(); ++i) {
        // Folding is done by hand for ASCII; a digit, underscore or Cyrillic letter means that the
        // word cannot be a keyword.
        const char16_t c = word[i].unicode();
        if (c >= u'A' && c <= u'Z')
            lower[i] = static_cast<char>(c - u'A' + 'a');
        else if (c >= u'a' && c <= u'z')
            lower[i] = static_cast<char>(c);
        else
            return Kw::None;
    }
    // Keywords by length, so that a name is compared with a handful of them at most.
    static const auto byLength = [] {
        std::array<std::vector<KeywordEntry>, longest + 1> b;
        for (const KeywordEntry& k : keywords)
            b[k.word.size()].push_back(k);
        return b;
    }();
    const std::string_view w(lower, static_cast<size_t>(word.size()));
    for (const KeywordEntry& k : byLength[w.size()])
        if (k.word[0] == w[0] && k.word == w)
            return k.kw;
    return Kw::None;
}

bool isDigit(QChar c)
{
    // ASCII digits alone, unlike QChar::isDigit, so digits of other scripts do not start a number.
    return c >= u'0' && c <= u'9';
}

bool isNameStart(QChar c)
{
    // isLetter covers letters of other scripts too, so Cyrillic names need no brackets.
    return c == u'_' || c.isLetter();
}

bool isNamePart(QChar c)
{
    return c == u'_' || c.isLetterOrNumber();
}

bool isBlank(QChar c)
{
    // Statement texts are glued from pieces that may carry line breaks and tabs as well as blanks.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' || c == QChar(0xA0);
}

} // namespace

void raise(int number, const QString& description)
{
    // Does not return: the code after a call to raise or syntax relies on the throw.
    throw Error(number, description);
}

void syntax(const QString& what, const Token& near)
{
    // Positions are shown counting from 1, while Token::pos counts from 0.
    QString where;
    switch (near.type) {
    case Tok::End:
        where = QStringLiteral(" (в конце инструкции)");
        break;
    case Tok::String:
        where = QStringLiteral(" (около текста в апострофах, позиция %1)").arg(near.pos + 1);
        break;
    default:
        where = QStringLiteral(" (около «%1», позиция %2)").arg(near.view.toString()).arg(near.pos + 1);
        break;
    }
    raise(err::syntaxError, QStringLiteral("Синтаксическая ошибка в инструкции SQL: ") + what + where + u'.');
}

std::vector<Token> tokenize(QStringView s)
{
    std::vector<Token> out;
    out.reserve(static_cast<size_t>(s.size() / 4 + 4));
    qsizetype i = 0;
    const qsizetype n = s.size();
    // The lambda holds `i` by reference and moves it past the sign, so its callers just continue
    // the loop.
    auto punct = [&](Op op, qsizetype len) {
        Token t;
        t.type = Tok::Punct;
        t.op = op;
        t.pos = i;
        t.view = s.mid(i, len);
        out.push_back(std::move(t));
        i += len;
    };
    while (i < n) {
        const QChar c = s[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < n && isNamePart(s[i]))
                ++i;
            Token t;
            t.pos = start;
            t.view = s.mid(start, i - start);
            t.kw = keywordOf(t.view);
            t.type = t.kw == Kw::None ? Tok::Ident : Tok::Keyword;
            out.push_back(std::move(t));
            continue;
        }
        // A point followed by a digit begins a number, so ".5" is one token, while the point in
        // "a.b" goes on to Op::Dot. This test must therefore stay ahead of the switch.
        if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
            const qsizetype start = i;
            while (i < n && isDigit(s[i]))
                ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && isDigit(s[i]))
                    ++i;
            }
            // The exponent is read ahead with `j` and accepted when a digit follows: "2E-3" is
            // taken whole, whereas "2E-" leaves `i` at the E, and the check below refuses it.
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && isDigit(s[j])) {
                    while (j < n && isDigit(s[j]))
                        ++j;
                    i = j;
                }
            }
            Token t;
            t.type = Tok::Number;
            t.pos = start;
            t.view = s.mid(start, i - start);
            // Without this "12abc" would split silently into a number and a name.
            if (i < n && isNamePart(s[i]))
                syntax(QStringLiteral("число, за которым сразу следуют буквы"), t);
            out.push_back(std::move(t));
            continue;
        }
        switch (c.unicode()) {
        case u'\'':
        case u'"': {
            // Apostrophes are the system's quotes; the engine also took double quotes for text.
            const QChar q = c;
            Token t;
            t.type = Tok::String;
            t.pos = i;
            ++i;
            const qsizetype start = i;
            bool closed = false;
            bool doubled = false;
            while (i < n) {
                if (s[i] == q) {
                    // A doubled quote stands for one quote inside the text, and both characters
                    // are skipped so that the second does not close it. The other kind of quote is
                    // an ordinary character here.
                    if (i + 1 < n && s[i + 1] == q) {
                        doubled = true;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++i;
            }
            t.view = s.mid(start, i - start);
            if (!closed)
                syntax(QStringLiteral("текст в кавычках не закрыт"), t);
            ++i;
            if (doubled) {
                t.text = t.view.toString();
                // Quotes of this kind occur inside the view in pairs, so replacing each pair is
                // exact: 'it''s' has the view it''s and the text it's.
                t.text.replace(QString(2, q), QString(q));
            } else {
                t.text = t.view.toString();
            }
            out.push_back(std::move(t));
            continue;
        }
        case u'[': {
            Token t;
            t.type = Tok::Ident;
            t.quoted = true;
            t.pos = i;
            const qsizetype start = ++i;
            // The first ] ends the name, with no way to escape it. The keyword table is not
            // consulted, so [Order] stays Tok::Ident.
            while (i < n && s[i] != u']')
                ++i;
            t.view = s.mid(start, i - start);
            if (i >= n || t.view.isEmpty())
                syntax(QStringLiteral("имя в квадратных скобках не закрыто"), t);
            ++i;
            out.push_back(std::move(t));
            continue;
        }
        case u'#': {
            Token t;
            t.type = Tok::Date;
            t.pos = i;
            const qsizetype start = ++i;
            while (i < n && s[i] != u'#')
                ++i;
            // The content is kept as written and not checked here, so even ## gives a token, with
            // empty text.
            t.view = s.mid(start, i - start);
            if (i >= n)
                syntax(QStringLiteral("дата между знаками # не закрыта"), t);
            ++i;
            t.text = t.view.toString();
            out.push_back(std::move(t));
            continue;
        }
        case u'@': {
            const QStringView rest = s.mid(i);
            constexpr QStringView identity = u"@@identity";
            // The match ignores case and must end where the word ends: "@@IDENTITY)" is accepted,
            // "@@identity2" is not. A failed match breaks out of the switch to the error below.
            if (rest.size() >= identity.size() &&
                rest.left(identity.size()).compare(identity, Qt::CaseInsensitive) == 0 &&
                (rest.size() == identity.size() || !isNamePart(rest[identity.size()]))) {
                Token t;
                t.type = Tok::Identity;
                t.pos = i;
                t.view = rest.left(identity.size());
                out.push_back(std::move(t));
                i += identity.size();
                continue;
            }
            break;
        }
        case u'(':
            punct(Op::LParen, 1);
            continue;
        case u')':
            punct(Op::RParen, 1);
            continue;
        case u',':
            punct(Op::Comma, 1);
            continue;
        case u'.':
            punct(Op::Dot, 1);
            continue;
        case u'*':
            punct(Op::Star, 1);
            continue;
        case u'=':
            punct(Op::Eq, 1);
            continue;
        case u'+':
            punct(Op::Plus, 1);
            continue;
        case u'-':
            punct(Op::Minus, 1);
            continue;
        case u'/':
            punct(Op::Slash, 1);
            continue;
        case u'\\':
            punct(Op::Backslash, 1);
            continue;
        case u'&':
            punct(Op::Amp, 1);
            continue;
        case u';':
            punct(Op::Semicolon, 1);
            continue;
        case u'<':
            // Two-character signs are tried first, or "<=" would come out as Lt and Eq.
            if (i + 1 < n && s[i + 1] == u'>')
                punct(Op::Ne, 2);
            else if (i + 1 < n && s[i + 1] == u'=')
                punct(Op::Le, 2);
            else
                punct(Op::Lt, 1);
            continue;
        case u'>':
            if (i + 1 < n && s[i + 1] == u'=')
                punct(Op::Ge, 2);
            else
                punct(Op::Gt, 1);
            continue;
        default:
            break;
        }
        // Recognised signs have continued the loop by now, so what gets here is an unknown
        // character or an @ that did not match.
        Token bad;
        bad.type = Tok::Punct;
        bad.pos = i;
        bad.view = s.mid(i, 1);
        syntax(QStringLiteral("недопустимый знак"), bad);
    }
    // The End token closes every successful result, so the list is never empty; an empty statement
    // gives just this token.
    Token end;
    end.type = Tok::End;
    end.pos = n;
    out.push_back(std::move(end));
    return out;
}

} // namespace db::jetsql::detail
