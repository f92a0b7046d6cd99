// Translation of Jet statement texts into SQLite's dialect.
//
// The text is split into tokens and parsed by recursive descent; the SQLite text is written while
// parsing, from the tokens, so nothing of the input reaches the output unparsed: names are quoted
// again, text literals escaped again. What the parser does not know is refused, not passed on.

#include "platform/db/detail/jetsql.h"
#include "platform/db/detail/jetsql_lexer.h"

#include "platform/db/engine.h"
#include "platform/regional.h"

#include <cmath>

namespace db::jetsql
{

namespace
{

using namespace detail;

// SQLite's operator precedence, low to high; an operand is put in parentheses when its own
// operator binds less tightly than the one it is an operand of, so Jet's grouping is kept even
// where the two dialects rank operators differently (& is below + in Jet, || above * in SQLite).
enum Prec : int { pOr = 1, pAnd, pNot, pEq, pRel, pAdd = 7, pMul, pConcat, pCollate, pUnary, pPrimary };

// None means a value that is not known while translating, such as a column or a computed
// expression. The conversions below change literals and leave the rest to run as written.
enum class Lit : std::uint8_t { None, Text, Number, Null, Bool };

// A translated piece of an expression together with what the operators around it must know.
// Methods build a fresh Expr for a new operator, so the marks for equality, stability and day or
// time parts are dropped unless they are set again.
struct Expr {
    QString sql;
    // Empty for NULL and for a name that refers to a result column; such an operand counts as
    // neither text nor number.
    std::optional<FieldType> type;
    Lit lit = Lit::None;
    QString text; // a text literal's value; a number literal as written, sign included
    int prec = pPrimary;
    // Carried upwards through the operators, so that WHERE, SET and the argument of another
    // aggregate function can refuse it. An aggregate inside a subquery does not mark the
    // expression around it.
    bool aggregate = false;
    // Cleared by parentheses, so "(title)" in a select list is named like a computed value,
    // Expr1000 for instance.
    QString column;      // bare name of a plain column reference
    QString table;       // and the table (or alias) it belongs to
    bool stable = false; // a column, or the day or time of one: the same value wherever it is read
    // For "stable = literal": the two sides as written out, so that a chain of such tests joined
    // by OR can become one IN list.
    QString eqLeft;
    QString eqRight;
    bool storedDates = false; // a date column the file keeps Null or in the stored form
    // The day ('d') or the time of day ('t') of such a column, and the column as written out; for
    // an equality of it with literals, the literals' stored texts.
    char part = 0;
    QString partColumn;
    QStringList partValues;
    bool selective = false; // a text column equal to a literal: hinted as keeping few rows
};

// One table of a FROM. Output text refers to it through ref(), because SQLite does not accept the
// real name of a table that was given an alias.
struct TableRef {
    QString name;
    QString alias;
    const QString& ref() const { return alias.isEmpty() ? name : alias; }
};

// The names an expression may use. Lookup starts here and goes on through outer, which is how a
// subquery reaches the columns of the select around it. The pointers do not own: they refer to
// objects of selectParts calls still in progress.
struct Scope {
    std::vector<TableRef> tables;
    const Scope* outer = nullptr;
    const QStringList* aliases = nullptr; // result names, which ORDER BY may use
};

struct OrderTerm {
    Expr e;
    bool desc = false;
};

// A parsed select kept in pieces, because its ordering and limit depend on where it stands: alone,
// as a part of a union, in an INSERT or as a subquery. finishSelect puts the pieces together.
struct SelectParts {
    // The text from SELECT to HAVING, without ORDER BY and LIMIT.
    QString head;
    std::vector<OrderTerm> order;
    QStringList group;
    // Result names, in step with types: entry i of both describes result column i.
    QStringList names;
    std::vector<std::optional<FieldType>> types;
    // Real table names, in step with refs. "FROM tests AS t" adds "tests" here and "t" to refs,
    // which the rowid ordering uses.
    QStringList tables;
    QStringList refs;
    // Row count as text, empty without TOP; TOP 0 gives "0" and so still writes a LIMIT.
    QString limit;
    bool distinct = false;
    bool aggregate = false;
    bool hasFrom = false;
};

bool textual(const std::optional<FieldType>& t)
{
    return t && (*t == FieldType::Text || *t == FieldType::Memo);
}

// Counts Boolean as a number, unlike numeric() further down, so a yes/no column against a text is
// not compared as text.
bool numericType(const std::optional<FieldType>& t)
{
    return t && (*t == FieldType::Long || *t == FieldType::Double || *t == FieldType::Boolean);
}

// Whether two operands are compared as texts (in the Russian order, case ignored): a number
// column compared with a quoted number is still compared as a number.
bool comparedAsText(const std::optional<FieldType>& a, const std::optional<FieldType>& b)
{
    // An operand of unknown type does not count as a number, so a text column compared with a
    // result name is compared as text.
    return (textual(a) && !numericType(b)) || (textual(b) && !numericType(a));
}

// A quote inside a name is doubled, so a"b becomes "a""b". Names without one, the common case, are
// appended in one piece.
void appendIdent(QString& out, QStringView name)
{
    out.append(u'"');
    if (name.contains(u'"')) {
        for (QChar c : name) {
            if (c == u'"')
                out.append(u'"');
            out.append(c);
        }
    } else {
        out.append(name);
    }
    out.append(u'"');
}

QString quoteIdent(QStringView name)
{
    QString out;
    out.reserve(name.size() + 2);
    appendIdent(out, name);
    return out;
}

// "table"."column" in one allocation: column references are most of every statement.
QString qualifiedName(QStringView table, QStringView column)
{
    QString out;
    // The five extra characters are four quotes and the dot.
    out.reserve(table.size() + column.size() + 5);
    appendIdent(out, table);
    out.append(u'.');
    appendIdent(out, column);
    return out;
}

// Joins pieces with one allocation.
QString cat(std::initializer_list<QStringView> parts)
{
    qsizetype n = 0;
    for (QStringView p : parts)
        n += p.size();
    QString out;
    out.reserve(n);
    for (QStringView p : parts)
        out.append(p);
    return out;
}

// An apostrophe inside the value is doubled, so it's becomes 'it''s' and cannot end the literal
// early.
QString quoteText(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out.append(u'\'');
    for (QChar c : value) {
        if (c == u'\'')
            out.append(u'\'');
        out.append(c);
    }
    out.append(u'\'');
    return out;
}

// Parentheses are added when the operand binds less tightly than the level, and on the right side
// also when it binds equally. 10 Mod 3 * 2 multiplies first in Jet: the right operand has level
// pMul, so it becomes 10 % (3 * 2), which is 4; without parentheses SQLite would give 2.
QString wrap(const Expr& e, int level, bool right = false)
{
    if (e.prec > level || (!right && e.prec == level))
        return e.sql;
    return u'(' + e.sql + u')';
}

// The result no longer counts as a literal, since its text is now an expression. An operand such
// as a || b is put in parentheses first, because COLLATE would otherwise apply to b alone.
Expr collated(const Expr& e)
{
    Expr out = e;
    out.sql = wrap(e, pCollate) + QLatin1String(" COLLATE ") + QLatin1String(collationName);
    out.prec = pCollate;
    out.lit = Lit::None;
    return out;
}

// The Russian collation hides a text column's index from SQLite's planner, which then takes an
// equality with a literal for a filter that keeps most rows and starts every join from the
// largest table. The hint gives back what the planner assumes of an indexed equality: a few
// rows per value. It changes no result.
QString selective(const QString& test, qsizetype values)
{
    // Each value adds 0.0001: one value gives 0.0001, three give 0.0003, and from 5000 values on
    // the cap of 0.5 holds. SQLite wants a constant between 0 and 1 here.
    const double p = std::min(0.5, 0.0001 * static_cast<double>(values));
    return QLatin1String("likelihood(") + test + QLatin1String(", ") + QString::number(p, 'g', 6) + u')';
}

// The stored form's day of a value is its first ten characters, its time of day the last eight;
// every value of a date column the file keeps in that form lies between "<day> 00:00:00" and
// "<day> 99:99:99". Only a day at 0:00:00 (for DateValue) or a time on the zero day (for
// TimeValue) can equal the part at all.
const QString zeroDayText = QStringLiteral("1899-12-30");

// Says whether the rewriting in partTest may be used for this literal. '2003-05-07 00:00:00' fits
// a day and '1899-12-30 08:15:00' fits a time; '2003-05-07 08:15:00' fits neither, and the plain
// comparison with the computed part is kept.
bool partValueFits(char part, const QString& value)
{
    if (value.size() != 19)
        return false;
    return part == 'd' ? value.endsWith(QLatin1String(" 00:00:00")) : value.startsWith(zeroDayText + u' ');
}

// DateValue(column) or TimeValue(column) equal to any of the values, as tests of the column
// itself, which its index can answer. Exact for a column in the stored form: a day is the range
// of its values; a time of day is the value on the zero day, or, for a value of any other day
// (outside the zero day's range), the time of day as computed.
QString partTest(char part, const QString& column, const QStringList& values)
{
    // The first 11 characters are the day and the space after it, so '2003-05-07 00:00:00' gives
    // the range up to '2003-05-07 99:99:99'. The texts have fixed width, so their text order is
    // their order in time.
    if (part == 'd') {
        QStringList ranges;
        for (const QString& v : values)
            ranges << u'(' + column + QLatin1String(" >= ") + quoteText(v) + QLatin1String(" AND ") + column +
                          QLatin1String(" <= ") + quoteText(v.left(11) + QLatin1String("99:99:99")) + u')';
        return u'(' + ranges.join(QLatin1String(" OR ")) + u')';
    }
    // A column compared by its time of day holds times of day, on the zero day: the planner is
    // told that the values of other days are few.
    QStringList quoted;
    for (const QString& v : values)
        quoted << quoteText(v);
    const QString list = u'(' + quoted.join(QLatin1String(", ")) + u')';
    const QString computed = QLatin1String("jet_timevalue(") + column + QLatin1String(") IN ") + list;
    const QString before = column + QLatin1String(" < '") + zeroDayText + QLatin1String(" 00:00:00'");
    const QString after = column + QLatin1String(" > '") + zeroDayText + QLatin1String(" 99:99:99'");
    // Three branches cover the column: on the zero day the value is compared directly, before and
    // after it the time is computed. Keeping "before" and "after" apart leaves each a plain range
    // of the column.
    return u'(' + column + QLatin1String(" IN ") + list + QLatin1String(" OR (") + selective(before, 1) +
           QLatin1String(" AND ") + computed + QLatin1String(") OR (") + selective(after, 1) + QLatin1String(" AND ") +
           computed + QLatin1String("))");
}

// Keeps error texts short: beyond 60 characters the rest is replaced by an ellipsis.
QString shown(const QString& text)
{
    return text.size() > 60 ? text.left(60) + QStringLiteral("…") : text;
}

// Comparing and writing are refused with different numbers, as the engine refused them.
enum class Use { Compare, Write };

[[noreturn]] void mismatch(const QString& what, Use use = Use::Compare)
{
    if (use == Use::Write)
        raise(errConversion, QStringLiteral("Ошибка преобразования типа данных: ") + what + u'.');
    raise(errTypeMismatch, QStringLiteral("Несоответствие типов данных в выражении условия отбора: ") + what + u'.');
}

// The result is a text literal with the type Date. comparison() recognises a date literal by this
// pair, and text holds the stored form without quotes.
Expr dateLiteral(const QDateTime& d)
{
    Expr e;
    e.text = storedDate(d);
    e.sql = quoteText(e.text);
    e.type = FieldType::Date;
    e.lit = Lit::Text;
    return e;
}

// The value of a text or number literal standing where a date is expected, read as the
// runtime reads it.
QDateTime literalDate(const Expr& e, Use use = Use::Compare)
{
    // Callers pass a text or number literal; a literal of another kind would fall through to the
    // number branch. The value is taken from text, not sql, because sql may carry quotes or
    // parentheses.
    if (e.lit == Lit::Text) {
        const auto d = regional::parseDateTime(e.text);
        if (!d)
            mismatch(QStringLiteral("текст «%1» не является датой или временем").arg(shown(e.text)), use);
        return *d;
    }
    const QDateTime d = regional::dateFromSerial(e.text.toDouble());
    if (!d.isValid())
        mismatch(QStringLiteral("число %1 не является датой").arg(e.text), use);
    return d;
}

// Columns, computed values, NULL and True or False come back unchanged.
Expr asDate(const Expr& e, Use use = Use::Compare)
{
    if (e.lit == Lit::Text || e.lit == Lit::Number)
        return dateLiteral(literalDate(e, use));
    return e;
}

// Jet's True is -1 wherever it is not stored in a yes/no column.
Expr boolAsNumber(const Expr& e)
{
    Expr n = e;
    n.sql = e.sql == QLatin1String("1") ? QStringLiteral("-1") : QStringLiteral("0");
    n.text = n.sql;
    n.lit = Lit::Number;
    n.type = FieldType::Long;
    n.prec = n.sql.startsWith(u'-') ? pUnary : pPrimary;
    return n;
}

// Leaves Boolean out on purpose of the callers' test: True is turned into -1 beside a number
// column but has to stay 1 beside a yes/no column.
bool numeric(const std::optional<FieldType>& t)
{
    return t && (*t == FieldType::Long || *t == FieldType::Double);
}

// 1 and 0 are the values a yes/no column holds. Where a number or a text is wanted, boolAsNumber
// gives -1 for True.
Expr boolLiteral(bool v)
{
    Expr e;
    e.sql = v ? QStringLiteral("1") : QStringLiteral("0");
    e.text = e.sql;
    e.type = FieldType::Boolean;
    e.lit = Lit::Bool;
    return e;
}

Expr numberLiteral(double v)
{
    Expr e;
    // Below 9e15 a whole double is exact, since doubles hold integers up to 2^53, about 9.007e15,
    // so 12.0 is written as 12. Other values get 17 significant digits, enough to read the same
    // double back.
    if (v == std::trunc(v) && std::fabs(v) < 9e15) {
        e.sql = QString::number(static_cast<qint64>(v));
        // Long has 32 bits: 3000000000 is still written as a whole number but has the type Double.
        e.type = std::fabs(v) <= 2147483647.0 ? FieldType::Long : FieldType::Double;
    } else {
        e.sql = QString::number(v, 'g', 17);
        e.type = FieldType::Double;
    }
    e.text = e.sql;
    e.lit = Lit::Number;
    if (v < 0)
        e.prec = pUnary;
    return e;
}

// A literal written into a column is converted as the engine converted values on writing.
Expr forWriting(const Expr& e, FieldType target, const QString& column)
{
    // Conversion happens here at translation time, so it can be done for literals alone. A column
    // or computed value is written as SQLite delivers it.
    if (e.lit == Lit::None || e.lit == Lit::Null)
        return e;
    switch (target) {
    case FieldType::Date:
        if (e.lit == Lit::Bool)
            mismatch(QStringLiteral("поле «%1» имеет тип даты").arg(column), Use::Write);
        return asDate(e, Use::Write);
    case FieldType::Boolean:
        if (e.lit == Lit::Number)
            return boolLiteral(e.text.toDouble() != 0);
        // The words true and false are taken in any letter case, then a number: "-1" gives 1 and
        // "0" gives 0. Other texts are refused.
        if (e.lit == Lit::Text) {
            const QString t = e.text.trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return boolLiteral(true);
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return boolLiteral(false);
            if (const auto n = regional::parseNumber(t))
                return boolLiteral(*n != 0);
            mismatch(QStringLiteral("текст «%1» в логическом поле «%2»").arg(shown(e.text), column), Use::Write);
        }
        return e;
    case FieldType::Long:
    case FieldType::Double:
        if (e.lit == Lit::Bool)
            return boolAsNumber(e);
        // A quoted number becomes a real one in the SQL, so the column receives a number and not a
        // text; a text that is no number is refused.
        if (e.lit == Lit::Text) {
            const auto n = regional::parseNumber(e.text);
            if (!n)
                mismatch(QStringLiteral("текст «%1» в числовом поле «%2»").arg(shown(e.text), column), Use::Write);
            return numberLiteral(*n);
        }
        return e;
    case FieldType::Text:
    case FieldType::Memo:
        if (e.lit == Lit::Number) {
            Expr t;
            // The number is formatted again by the regional rules, so the stored text may differ
            // from the way the statement spelled it.
            t.text = regional::formatNumber(e.text.toDouble());
            t.sql = quoteText(t.text);
            t.lit = Lit::Text;
            t.type = FieldType::Text;
            return t;
        }
        if (e.lit == Lit::Bool) {
            Expr t;
            // True written into a text column becomes the text '-1', and False becomes '0'.
            t.text = boolAsNumber(e).sql;
            t.sql = quoteText(t.text);
            t.lit = Lit::Text;
            t.type = FieldType::Text;
            return t;
        }
        return e;
    case FieldType::LongBinary:
        return e;
    }
    return e;
}

// Both sides of a comparison: a literal compared with a date is read as a date, a number
// compared with a yes/no value counts as true when it is not 0 (so -1 and True both match 1).
void comparable(Expr& a, Expr& b)
{
    // The date side must be something other than a literal, typically a column; it decides how the
    // literal beside it is read. The literal then has the type Date, which also keeps the
    // comparison from being made as text.
    if (a.type == FieldType::Date && a.lit == Lit::None && (b.lit == Lit::Text || b.lit == Lit::Number))
        b = asDate(b);
    else if (b.type == FieldType::Date && b.lit == Lit::None && (a.lit == Lit::Text || a.lit == Lit::Number))
        a = asDate(a);
    // A yes/no column compared with 5 or -1 is compared with 1, and with 0 it stays 0.
    if (a.type == FieldType::Boolean && a.lit == Lit::None && b.lit == Lit::Number)
        b = boolLiteral(b.text.toDouble() != 0);
    else if (b.type == FieldType::Boolean && b.lit == Lit::None && a.lit == Lit::Number)
        a = boolLiteral(a.text.toDouble() != 0);
    // Beside a number column True becomes -1. A literal just converted for a yes/no column is not
    // touched again, because numeric() does not count Boolean.
    if (a.lit == Lit::Bool && numeric(b.type) && b.lit == Lit::None)
        a = boolAsNumber(a);
    else if (b.lit == Lit::Bool && numeric(a.type) && a.lit == Lit::None)
        b = boolAsNumber(b);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Translates one statement in one pass over the tokens. Expression methods call each other from
// the loosest operator to the tightest, orExpr down to primary; each consumes its tokens and
// returns their translation as an Expr. Errors leave by exception with pos_ standing wherever
// parsing stopped, so a parser serves one statement and is then dropped.
class Parser
{
  public:
    // The schema is held by reference and is asked for tables and columns during parsing, so it
    // must outlive the parser.
    Parser(QStringView text, const Schema& schema) : toks_(tokenize(text)), schema_(schema) {}

    Translation statement();

  private:
    // Looking past the end gives the last token again, so tests two or three tokens ahead need no
    // length check.
    const Token& peek(size_t ahead = 0) const
    {
        const size_t i = pos_ + ahead;
        return i < toks_.size() ? toks_[i] : toks_.back();
    }
    bool isKw(Kw k, size_t ahead = 0) const { return peek(ahead).type == Tok::Keyword && peek(ahead).kw == k; }
    bool isOp(Op o, size_t ahead = 0) const { return peek(ahead).type == Tok::Punct && peek(ahead).op == o; }
    bool isName(size_t ahead = 0) const { return peek(ahead).type == Tok::Ident; }
    // Moves on when the keyword matches and leaves the position alone otherwise, so callers can
    // try one alternative after another.
    bool acceptKw(Kw k)
    {
        if (!isKw(k))
            return false;
        ++pos_;
        return true;
    }
    bool acceptOp(Op o)
    {
        if (!isOp(o))
            return false;
        ++pos_;
        return true;
    }
    // The word serves the error message; the comparison is made with k.
    void expectKw(Kw k, const char* word)
    {
        if (!acceptKw(k))
            syntax(QStringLiteral("ожидается %1").arg(QLatin1String(word)), peek());
    }
    void expectOp(Op o, const char* what)
    {
        if (!acceptOp(o))
            syntax(QStringLiteral("ожидается «%1»").arg(QLatin1String(what)), peek());
    }
    QString expectName(const QString& what)
    {
        if (!isName())
            syntax(QStringLiteral("ожидается ") + what, peek());
        return toks_[pos_++].view.toString();
    }

    Translation identity();
    Translation select();
    Translation insert();
    Translation update();
    Translation remove();
    void end();

    // unionNames: for a later part of a union, the result names of the first part, by which the
    // ORDER BY at the end of the union may order.
    SelectParts selectParts(const Scope* outer, const QStringList* unionNames = nullptr);
    QString finishSelect(const SelectParts& p, bool keyOrder, bool* ordered = nullptr,
                         Translation* keyOrderOf = nullptr) const;
    QString subquery(const Scope& scope, std::optional<FieldType>* type);
    void tableList(Scope& scope, SelectParts& p);
    QString fromItem(Scope& scope, SelectParts& p);
    QString tableRef(Scope& scope, SelectParts& p);
    size_t findFrom() const;

    Expr expr(const Scope& s) { return orExpr(s); }
    Expr orExpr(const Scope& s);
    Expr andExpr(const Scope& s);
    Expr notExpr(const Scope& s);
    Expr comparison(const Scope& s);
    Expr concat(const Scope& s);
    Expr additive(const Scope& s);
    Expr modulo(const Scope& s);
    Expr multiplicative(const Scope& s);
    Expr unary(const Scope& s);
    Expr primary(const Scope& s);
    Expr call(const Scope& s, const Token& name);
    Expr column(const Scope& s, const Token* qualifier, const Token& name);
    const TableRef* qualifierTable(const Scope& s, QStringView qualifier) const;

    std::vector<Token> toks_;
    // Index of the next unread token. It runs forward except in selectParts, which goes to the
    // FROM first and then back to the select list.
    size_t pos_ = 0;
    const Schema& schema_;
    // How many calls of primary() are active at the moment, which measures the nesting of the
    // expression.
    int depth_ = 0;
};

// One semicolon may close the statement. Whatever follows it is refused, so a text holding two
// statements is not run in part.
void Parser::end()
{
    acceptOp(Op::Semicolon);
    if (peek().type != Tok::End)
        syntax(QStringLiteral("лишний текст после конца инструкции"), peek());
}

Translation Parser::statement()
{
    const Token& first = peek();
    if (first.type == Tok::Keyword) {
        switch (first.kw) {
        case Kw::Select:
            // Decided by the second token, before select() starts, because @@identity is not
            // accepted inside an expression.
            if (peek(1).type == Tok::Identity)
                return identity();
            return select();
        case Kw::Insert:
            return insert();
        case Kw::Update:
            return update();
        case Kw::Delete:
            return remove();
        default:
            break;
        }
    }
    syntax(QStringLiteral("ожидается SELECT, INSERT, UPDATE или DELETE"), first);
}

Translation Parser::identity()
{
    // Steps over SELECT and @@identity, both already checked by statement().
    pos_ += 2;
    Translation t;
    t.kind = Kind::Identity;
    QString name = QStringLiteral("Expr1000");
    if (acceptKw(Kw::As))
        name = expectName(QStringLiteral("имя поля после AS"));
    end();
    // last_insert_rowid() belongs to the connection, so the statement has to run on the connection
    // that made the insert.
    t.sql = QStringLiteral("SELECT last_insert_rowid() AS ") + quoteIdent(name);
    t.resultNames << name;
    t.resultTypes.push_back(FieldType::Long);
    return t;
}

// Where the FROM of the select list starting at pos_ stands (same nesting level), or npos.
size_t Parser::findFrom() const
{
    // Depth counts parentheses, so the FROM of a subquery in the list is passed over: in "SELECT
    // (SELECT Max(x) FROM b) FROM a" the second FROM is found. Dropping below zero means that the
    // select was itself a subquery and has ended.
    int depth = 0;
    for (size_t i = pos_; i < toks_.size(); ++i) {
        const Token& t = toks_[i];
        if (t.type == Tok::End)
            return std::string::npos;
        if (t.type == Tok::Punct) {
            if (t.op == Op::LParen)
                ++depth;
            else if (t.op == Op::RParen && --depth < 0)
                return std::string::npos;
            else if (t.op == Op::Semicolon && depth == 0)
                return std::string::npos;
            continue;
        }
        if (t.type == Tok::Keyword && depth == 0) {
            if (t.kw == Kw::From)
                return i;
            // These words come after FROM, so meeting one first means there is no FROM. Without
            // the stop at UNION, the FROM of the next part would be taken for this one.
            if (t.kw == Kw::Where || t.kw == Kw::Order || t.kw == Kw::Group || t.kw == Kw::Having || t.kw == Kw::Union)
                return std::string::npos;
        }
    }
    return std::string::npos;
}

QString Parser::tableRef(Scope& scope, SelectParts& p)
{
    const Token& nameTok = peek();
    // Parses one table with its optional alias, with or without AS. It is entered both in the
    // scope, for column lookup, and in the select's lists, for the result and the row order.
    TableRef ref;
    ref.name = expectName(QStringLiteral("имя таблицы"));
    if (!schema_.hasTable(ref.name))
        raise(errUnknownTable, QStringLiteral("Таблица «%1» не найдена.").arg(ref.name));
    if (acceptKw(Kw::As))
        ref.alias = expectName(QStringLiteral("псевдоним таблицы после AS"));
    else if (isName())
        ref.alias = toks_[pos_++].view.toString();
    // Compares the names by which the tables will be addressed: "a, a AS b" is accepted and "a, a"
    // is not, since "a"."id" could then mean either of them.
    for (const TableRef& other : scope.tables)
        if (sameName(other.ref(), ref.ref()))
            syntax(QStringLiteral("таблица «%1» названа в FROM дважды").arg(ref.ref()), nameTok);
    QString sql = quoteIdent(ref.name);
    if (!ref.alias.isEmpty())
        sql += QLatin1String(" AS ") + quoteIdent(ref.alias);
    p.tables << ref.name;
    p.refs << ref.ref();
    // Comes last because ref is moved from and its name is still needed above.
    scope.tables.push_back(std::move(ref));
    return sql;
}

QString Parser::fromItem(Scope& scope, SelectParts& p)
{
    // One table, or a parenthesised join; then the joins that follow it.
    auto operand = [&] {
        // A parenthesis here opens a nested join, as in "(a INNER JOIN b ON ...) INNER JOIN c ON
        // ...". It is parsed by recursion with the same scope, so the outer ON sees the inner
        // tables, and the parentheses are written out again.
        if (!acceptOp(Op::LParen))
            return tableRef(scope, p);
        if (isKw(Kw::Select))
            syntax(QStringLiteral("подзапрос в FROM не поддерживается"), peek());
        QString inner = u'(' + fromItem(scope, p);
        expectOp(Op::RParen, ")");
        return inner + u')';
    };
    QString sql = operand();
    for (;;) {
        QString join;
        if (isKw(Kw::Inner) && isKw(Kw::Join, 1)) {
            join = QStringLiteral(" INNER JOIN ");
            pos_ += 2;
        } else if ((isKw(Kw::Left) || isKw(Kw::Right)) &&
                   (isKw(Kw::Join, 1) || (isKw(Kw::Outer, 1) && isKw(Kw::Join, 2)))) {
            join = isKw(Kw::Left) ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" RIGHT JOIN ");
            // LEFT JOIN is two tokens and LEFT OUTER JOIN three; the same holds for RIGHT.
            pos_ += isKw(Kw::Outer, 1) ? 3 : 2;
        } else if (isKw(Kw::Join) || isKw(Kw::Full) || isKw(Kw::Outer)) {
            syntax(QStringLiteral("ожидается INNER JOIN, LEFT JOIN или RIGHT JOIN"), peek());
        } else {
            return sql;
        }
        // The right table has to enter the scope before the condition is parsed, because ON names
        // its columns.
        const QString right = operand();
        expectKw(Kw::On, "ON");
        const Expr on = expr(scope);
        sql += join + right + QLatin1String(" ON ") + on.sql;
    }
}

void Parser::tableList(Scope& scope, SelectParts& p)
{
    // Comma-separated items share one scope, so a name used in two of them is still found to be a
    // duplicate.
    QString sql = fromItem(scope, p);
    while (acceptOp(Op::Comma))
        sql += QLatin1String(", ") + fromItem(scope, p);
    p.head += QLatin1String(" FROM ") + sql;
}

SelectParts Parser::selectParts(const Scope* outer, const QStringList* unionNames)
{
    int exprNumber = 1000; // unnamed results are Expr1000, Expr1001, ... in each select
    expectKw(Kw::Select, "SELECT");
    // Parses one select up to its ORDER BY and leaves what follows, such as UNION, a closing
    // parenthesis or a semicolon, to the caller. The tables are read before the select list
    // although they stand after it, since types and table names are needed to translate the list.
    SelectParts p;
    if (acceptKw(Kw::Distinct))
        p.distinct = true;
    else if (isKw(Kw::DistinctRow))
        syntax(QStringLiteral("DISTINCTROW не поддерживается"), peek());
    else
        acceptKw(Kw::All);
    if (acceptKw(Kw::Top)) {
        // TOP 10 is kept as the limit "10" and written as LIMIT at the very end, behind the
        // ordering. Negative and fractional counts are refused.
        const Token& n = peek();
        bool ok = false;
        const int count = n.view.toInt(&ok);
        if (n.type != Tok::Number || !ok || count < 0)
            syntax(QStringLiteral("после TOP ожидается целое число"), n);
        ++pos_;
        if (isName() && sameName(peek().view, u"percent"))
            syntax(QStringLiteral("TOP ... PERCENT не поддерживается"), peek());
        p.limit = QString::number(count);
    }

    Scope scope;
    scope.outer = outer;
    // Points at the growing list, so an expression can refer to the names of the items parsed
    // before it.
    scope.aliases = &p.names;
    const size_t listStart = pos_;
    const size_t from = findFrom();
    size_t afterFrom = 0;
    QString fromSql;
    if (from != std::string::npos) {
        // The select list names columns of the FROM tables, which come after it.
        pos_ = from + 1;
        tableList(scope, p);
        // tableList wrote the FROM text into head; it is set aside here because the select list
        // has to come first in the output.
        fromSql = p.head;
        p.head.clear();
        p.hasFrom = true;
        afterFrom = pos_;
        pos_ = listStart;
    }

    QStringList items;
    std::vector<bool> plainColumn;
    std::vector<QString> tablesOf;
    auto addItem = [&](const Expr& e, const QString& name, const QString& table) {
        // DISTINCT compares with the collation of the item, so texts equal under the Russian
        // collation fall into one row.
        const bool collate = p.distinct && textual(e.type);
        items << (collate ? collated(e).sql : e.sql);
        p.names << name;
        p.types.push_back(e.type);
        plainColumn.push_back(!e.column.isEmpty());
        tablesOf.push_back(table);
        if (e.aggregate)
            p.aggregate = true;
    };
    auto expand = [&](const TableRef& t) {
        // The star is replaced by the columns the schema lists, which gives a name and a type for
        // each of them without asking SQLite.
        for (const QString& c : schema_.columns(t.name)) {
            Expr e;
            e.sql = qualifiedName(t.ref(), c);
            e.type = schema_.columnType(t.name, c);
            e.column = c;
            e.table = t.ref();
            addItem(e, c, t.ref());
        }
    };
    do {
        if (isOp(Op::Star)) {
            if (scope.tables.empty())
                syntax(QStringLiteral("«*» без FROM"), peek());
            ++pos_;
            for (const TableRef& t : scope.tables)
                expand(t);
            continue;
        }
        if (isName() && isOp(Op::Dot, 1) && isOp(Op::Star, 2)) {
            // The qualifier may be the alias or the real name of a table in FROM.
            const TableRef* t = nullptr;
            for (const TableRef& c : scope.tables)
                if (sameName(c.ref(), peek().view) || sameName(c.name, peek().view))
                    t = &c;
            if (!t)
                raise(errUnknownField, QStringLiteral("Таблица «%1» не названа в FROM.").arg(peek().view.toString()));
            pos_ += 3;
            expand(*t);
            continue;
        }
        const Token& startTok = peek();
        Expr e = expr(scope);
        QString name;
        if (acceptKw(Kw::As)) {
            if (peek().type == Tok::String)
                name = toks_[pos_++].text;
            else
                name = expectName(QStringLiteral("имя поля после AS"));
        } else if (isName()) {
            syntax(QStringLiteral("имя поля без AS"), peek());
        }
        // A plain column keeps its own name. The counter moves for unnamed results alone: "a, b+1,
        // c+1" gives a, Expr1000 and Expr1001.
        if (name.isEmpty())
            name = e.column.isEmpty() ? QStringLiteral("Expr") + QString::number(exprNumber++) : e.column;
        if (name.isEmpty())
            syntax(QStringLiteral("пустое имя поля"), startTok);
        addItem(e, name, e.column.isEmpty() ? QString() : e.table);
    } while (acceptOp(Op::Comma));

    if (p.hasFrom) {
        // The list must end exactly at the FROM that was found and parsed; otherwise some tokens
        // between the two were not understood.
        if (pos_ != from)
            syntax(QStringLiteral("ожидается FROM"), peek());
        // Continues behind the table list, which was consumed earlier.
        pos_ = afterFrom;
    }

    // Two plain columns of one name are told apart by their tables, as the engine named them.
    std::vector<bool> twice(static_cast<size_t>(p.names.size()), false);
    // Duplicates are marked before any name is changed, so a new name cannot affect the
    // comparison. Columns id of a and id of b become "a.id" and "b.id"; a computed result that
    // shares a name keeps it.
    for (qsizetype i = 0; i < p.names.size(); ++i)
        for (qsizetype j = i + 1; j < p.names.size(); ++j)
            if (sameName(p.names[i], p.names[j]))
                twice[static_cast<size_t>(i)] = twice[static_cast<size_t>(j)] = true;
    for (qsizetype i = 0; i < p.names.size(); ++i)
        if (twice[static_cast<size_t>(i)] && plainColumn[static_cast<size_t>(i)])
            p.names[i] = tablesOf[static_cast<size_t>(i)] + u'.' + p.names[i];

    QString head;
    // A rough estimate of 12 characters per token; a wrong guess costs a reallocation and nothing
    // else.
    head.reserve(static_cast<qsizetype>(toks_.size()) * 12 + fromSql.size());
    head += p.distinct ? QLatin1String("SELECT DISTINCT ") : QLatin1String("SELECT ");
    // Names are written out for all items, because SQLite does not promise what it calls a result
    // column without AS.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            head += QLatin1String(", ");
        head += items[i];
        head += QLatin1String(" AS ");
        appendIdent(head, p.names[i]);
    }
    head += fromSql;

    if (acceptKw(Kw::Where)) {
        const Expr w = expr(scope);
        if (w.aggregate)
            syntax(QStringLiteral("статистическая функция в WHERE"), peek());
        head += QLatin1String(" WHERE ") + w.sql;
    }
    if (acceptKw(Kw::Group)) {
        expectKw(Kw::By, "BY");
        do {
            const Expr g = expr(scope);
            // The grouping follows the collation used in comparisons, so texts equal under it form
            // one group.
            p.group << (textual(g.type) ? collated(g).sql : g.sql);
        } while (acceptOp(Op::Comma));
        head += QLatin1String(" GROUP BY ") + p.group.join(QLatin1String(", "));
    }
    if (acceptKw(Kw::Having)) {
        const Expr h = expr(scope);
        head += QLatin1String(" HAVING ") + h.sql;
    }
    if (acceptKw(Kw::Order)) {
        expectKw(Kw::By, "BY");
        do {
            if (peek().type == Tok::Number)
                syntax(QStringLiteral("номер поля в ORDER BY не поддерживается"), peek());
            OrderTerm t;
            // A bare name found among the first part's result names is taken as such and not
            // looked up, since the tables of this last part may have no such column. Its type is
            // filled in by select(), from the first part's types.
            if (unionNames && isName() && !isOp(Op::Dot, 1) && !isOp(Op::LParen, 1) &&
                unionNames->contains(peek().view, Qt::CaseInsensitive)) {
                t.e.column = toks_[pos_++].view.toString();
                t.e.sql = quoteIdent(t.e.column);
            } else {
                t.e = expr(scope);
            }
            if (acceptKw(Kw::Desc))
                t.desc = true;
            else
                acceptKw(Kw::Asc);
            p.order.push_back(std::move(t));
        } while (acceptOp(Op::Comma));
    }
    p.head = std::move(head);
    return p;
}

// The select as SQLite text. With keyOrder, rows come as the engine delivered them: in the
// key (insertion) order of the tables when nothing else is asked for, and ties of the ordering
// asked for in that order too.
QString Parser::finishSelect(const SelectParts& p, bool keyOrder, bool* ordered, Translation* keyOrderOf) const
{
    // Order of the pieces: head, the ordering asked for, the tie-breaking key order, then the
    // limit. The limit must come after the ordering, because it decides which rows are kept.
    QString sql = p.head;
    QStringList order;
    // True for a plain select over one table, where the rowid is the entire ordering. The caller
    // then learns where that ordering starts in the text.
    const bool keyOrderOnly = keyOrder && p.order.empty() && !p.distinct && p.group.isEmpty() && !p.aggregate &&
                              p.hasFrom && p.refs.size() == 1 && p.limit.isEmpty();
    // An order that begins with text (compared under the Russian collation, which no index of
    // the files knows), or that orders a join, is sorted: a column or key written plainly would
    // make SQLite weigh reading a table through one of its indexes for the order's sake, a lookup
    // of every row at random instead of one pass over the table (the result list of a hundred
    // thousand attempts ordered by date took a third longer that way).
    const bool sorted = !p.order.empty() && (textual(p.order.front().e.type) || p.refs.size() > 1);
    // A unary plus leaves the value alone but keeps SQLite from using an index for the term. For a
    // join ordered by a.x the result is +"a"."x", +"a".rowid, +"b".rowid.
    auto later = [&](const QString& column) { return sorted ? u'+' + column : column; };
    for (const OrderTerm& t : p.order) {
        // Three cases: a text gets the collation, a plain column the plus when sorting is wanted,
        // and a computed term goes as it is.
        const QString term = textual(t.e.type) ? collated(t.e).sql : !t.e.column.isEmpty() ? later(t.e.sql) : t.e.sql;
        order << term + (t.desc ? QLatin1String(" DESC") : QLatin1String(""));
    }
    if (keyOrder) {
        // A distinct row may stand for several table rows and has no rowid of its own, so the
        // result columns serve as the order, by position 1, 2 and so on.
        if (p.distinct) {
            // Distinct rows came sorted on their columns.
            for (qsizetype i = 1; i <= p.names.size(); ++i)
                order << QString::number(i);
        } else if (!p.group.isEmpty()) {
            // A group has no single rowid either; the grouping expressions take its place and
            // break ties behind the ordering asked for.
            order << p.group;
        } else if (!p.aggregate && p.hasFrom) {
            for (const QString& r : p.refs)
                order << later(quoteIdent(r) + QLatin1String(".rowid"));
        }
    }
    if (keyOrderOnly && keyOrderOf) {
        // Taken before ORDER BY is appended, so the offset is the point in the text where that
        // clause begins.
        keyOrderOf->keyOrderAt = sql.size();
        keyOrderOf->keyOrderColumn = order.front();
    }
    if (!order.isEmpty())
        sql += QLatin1String(" ORDER BY ") + order.join(QLatin1String(", "));
    if (!p.limit.isEmpty())
        sql += QLatin1String(" LIMIT ") + p.limit;
    // A limit counts as well: in a union neither ORDER BY nor LIMIT may stand in a part before the
    // last, and select() wraps such parts.
    if (ordered)
        *ordered = !order.isEmpty() || !p.limit.isEmpty();
    return sql;
}

QString Parser::subquery(const Scope& scope, std::optional<FieldType>* type)
{
    // The opening parenthesis has been consumed by the caller; the closing one is consumed here.
    // The scope is passed on as the outer one, which allows references to the enclosing select.
    SelectParts p = selectParts(&scope);
    if (isKw(Kw::Union))
        syntax(QStringLiteral("UNION в подзапросе не поддерживается"), peek());
    expectOp(Op::RParen, ")");
    // A type is asked for when the subquery stands as a value, and it must then have exactly one
    // column. IN and EXISTS pass null.
    if (type) {
        if (p.names.size() != 1)
            syntax(QStringLiteral("подзапрос должен возвращать одно поле"), peek());
        *type = p.types.front();
    }
    // No key order is added, since the row order of a subquery has no meaning to the expression
    // around it; an ORDER BY of its own is still written, for the sake of TOP.
    return u'(' + finishSelect(p, false) + u')';
}

Translation Parser::select()
{
    std::vector<SelectParts> parts;
    std::vector<bool> unionAll;
    parts.push_back(selectParts(nullptr));
    while (isKw(Kw::Union)) {
        // Checked on the part just finished as another UNION follows it, so just the last part can
        // keep an ordering.
        if (!parts.back().order.empty())
            syntax(QStringLiteral("ORDER BY допускается только в конце объединения"), peek());
        ++pos_;
        unionAll.push_back(acceptKw(Kw::All));
        // The names are read while the new part is parsed, before push_back can move the vector's
        // elements, so the pointer stays valid for as long as it is used.
        parts.push_back(selectParts(nullptr, &parts.front().names));
        if (parts.back().names.size() != parts.front().names.size())
            raise(err::syntaxError, QStringLiteral("Число полей в запросах объединения не совпадает."));
    }
    end();

    Translation t;
    t.kind = Kind::Select;
    // As in SQLite, the first part gives a union its names; the types are taken from it too.
    t.resultNames = parts.front().names;
    t.resultTypes = parts.front().types;
    for (const SelectParts& p : parts)
        for (const QString& table : p.tables)
            if (!t.tables.contains(table, Qt::CaseInsensitive))
                t.tables << table;
    if (parts.size() == 1) {
        t.sql = finishSelect(parts.front(), true, nullptr, &t);
        return t;
    }

    // The ordering after the last part orders the whole union, by the names of the first part.
    std::vector<OrderTerm> order = std::move(parts.back().order);
    // Without this the last part would be sorted by itself and the ordering written a second time
    // for the union.
    parts.back().order.clear();
    QString sql;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            sql += unionAll[i - 1] ? QLatin1String(" UNION ALL ") : QLatin1String(" UNION ");
        bool ordered = false;
        const QString part = finishSelect(parts[i], true, &ordered);
        // A member of a compound select may not carry its own ORDER BY; as a subquery it keeps it.
        if (ordered)
            sql += QLatin1String("SELECT * FROM (") + part + u')';
        else
            sql += part;
    }
    QStringList terms;
    for (const OrderTerm& o : order) {
        const QString& name = o.e.column;
        qsizetype at = -1;
        // A computed ordering term has no column name, finds no position and is refused below.
        // With result names id and title, "ORDER BY title DESC" finds index 1 and is written as
        // position 2 with the collation and DESC.
        for (qsizetype i = 0; i < t.resultNames.size() && !name.isEmpty(); ++i)
            if (sameName(t.resultNames[i], name))
                at = i;
        if (at < 0)
            raise(err::syntaxError, QStringLiteral("Объединение можно упорядочить только по полям первого запроса."));
        QString term = QString::number(at + 1);
        if (textual(t.resultTypes[static_cast<size_t>(at)]))
            term += QLatin1String(" COLLATE ") + QLatin1String(collationName);
        if (o.desc)
            term += QLatin1String(" DESC");
        terms << term;
    }
    if (!terms.isEmpty())
        sql += QLatin1String(" ORDER BY ") + terms.join(QLatin1String(", "));
    t.sql = sql;
    return t;
}

Translation Parser::insert()
{
    expectKw(Kw::Insert, "INSERT");
    expectKw(Kw::Into, "INTO");
    Translation t;
    t.kind = Kind::Insert;
    const QString table = expectName(QStringLiteral("имя таблицы"));
    if (!schema_.hasTable(table))
        raise(errUnknownTable, QStringLiteral("Таблица «%1» не найдена.").arg(table));
    t.tables << table;
    QStringList columns;
    std::vector<FieldType> types;
    // Keeps columns and types in step, so that value i of VALUES can be converted for the type of
    // column i.
    auto addColumn = [&](const QString& c) {
        const auto type = schema_.columnType(table, c);
        if (!type)
            raise(errUnknownField, QStringLiteral("В таблице «%1» нет поля «%2».").arg(table, c));
        for (const QString& other : columns)
            if (sameName(other, c))
                raise(err::syntaxError, QStringLiteral("Поле «%1» названо в INSERT дважды.").arg(c));
        columns << c;
        types.push_back(*type);
    };
    if (acceptOp(Op::LParen)) {
        do {
            QString c = expectName(QStringLiteral("имя поля"));
            if (acceptOp(Op::Dot)) {
                if (!sameName(c, table))
                    raise(errUnknownField, QStringLiteral("Поле «%1» не из таблицы «%2».").arg(c, table));
                c = expectName(QStringLiteral("имя поля"));
            }
            addColumn(c);
        } while (acceptOp(Op::Comma));
        expectOp(Op::RParen, ")");
    } else {
        // Without a column list the values go to the table's columns in the schema's order.
        for (const QString& c : schema_.columns(table))
            addColumn(c);
    }
    QString sql = QLatin1String("INSERT INTO ") + quoteIdent(table) + QLatin1String(" (");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i)
            sql += QLatin1String(", ");
        sql += quoteIdent(columns[i]);
    }
    sql += QLatin1String(") ");
    if (isKw(Kw::Select)) {
        const SelectParts p = selectParts(nullptr);
        if (isKw(Kw::Union))
            syntax(QStringLiteral("UNION в INSERT не поддерживается"), peek());
        end();
        if (p.names.size() != columns.size())
            raise(errValueCount, QStringLiteral("Число значений запроса и число полей назначения не совпадают."));
        // The key order is asked for here too, so that the new rows are inserted in the order of
        // their sources.
        t.sql = sql + finishSelect(p, true);
        return t;
    }
    expectKw(Kw::Values, "VALUES");
    expectOp(Op::LParen, "(");
    // No tables in scope: a column name among the values is refused as unknown.
    const Scope none;
    QStringList values;
    do {
        const Expr v = expr(none);
        // Tested before types is indexed, so a surplus value cannot read past its end; a shortage
        // shows after the loop.
        if (values.size() >= columns.size())
            raise(errValueCount, QStringLiteral("Число значений запроса и число полей назначения не совпадают."));
        const auto i = static_cast<size_t>(values.size());
        values << forWriting(v, types[i], columns[values.size()]).sql;
    } while (acceptOp(Op::Comma));
    expectOp(Op::RParen, ")");
    end();
    if (values.size() != columns.size())
        raise(errValueCount, QStringLiteral("Число значений запроса и число полей назначения не совпадают."));
    t.sql = sql + QLatin1String("VALUES (") + values.join(QLatin1String(", ")) + u')';
    return t;
}

Translation Parser::update()
{
    expectKw(Kw::Update, "UPDATE");
    Translation t;
    t.kind = Kind::Update;
    Scope scope;
    // tableRef fills in a select's lists as well; an UPDATE has no use for them.
    SelectParts dummy;
    const QString tableSql = tableRef(scope, dummy);
    if (isOp(Op::Comma) || isKw(Kw::Inner) || isKw(Kw::Left) || isKw(Kw::Right))
        syntax(QStringLiteral("UPDATE нескольких таблиц не поддерживается"), peek());
    // The reference stays valid because no further table is added to the scope.
    const TableRef& table = scope.tables.front();
    t.tables << table.name;
    expectKw(Kw::Set, "SET");
    QStringList sets;
    do {
        QString c = expectName(QStringLiteral("имя поля"));
        if (acceptOp(Op::Dot)) {
            // The qualifier may be the alias or the table's name. It is checked and then dropped,
            // as SQLite takes a bare column name on the left side in SET.
            if (!sameName(c, table.ref()) && !sameName(c, table.name))
                raise(errUnknownField, QStringLiteral("Поле «%1» не из таблицы «%2».").arg(c, table.name));
            c = expectName(QStringLiteral("имя поля"));
        }
        const auto type = schema_.columnType(table.name, c);
        if (!type)
            raise(errUnknownField, QStringLiteral("В таблице «%1» нет поля «%2».").arg(table.name, c));
        expectOp(Op::Eq, "=");
        const Expr v = expr(scope);
        if (v.aggregate)
            syntax(QStringLiteral("статистическая функция в SET"), peek());
        // A literal is converted for the column's type: True becomes 1 in a yes/no column and -1
        // in a number column.
        sets << quoteIdent(c) + QLatin1String(" = ") + forWriting(v, *type, c).sql;
    } while (acceptOp(Op::Comma));
    QString sql = QLatin1String("UPDATE ") + tableSql + QLatin1String(" SET ") + sets.join(QLatin1String(", "));
    if (acceptKw(Kw::Where))
        sql += QLatin1String(" WHERE ") + expr(scope).sql;
    end();
    t.sql = sql;
    return t;
}

Translation Parser::remove()
{
    expectKw(Kw::Delete, "DELETE");
    Translation t;
    t.kind = Kind::Delete;
    QString target;
    // Jet allows "DELETE * FROM t" and "DELETE t.* FROM t"; SQLite has neither form, so the star
    // is consumed and not written.
    if (acceptOp(Op::Star)) {
    } else if (isName() && isOp(Op::Dot, 1) && isOp(Op::Star, 2)) {
        target = peek().view.toString();
        pos_ += 3;
    }
    expectKw(Kw::From, "FROM");
    Scope scope;
    SelectParts dummy;
    const QString tableSql = tableRef(scope, dummy);
    if (isOp(Op::Comma) || isKw(Kw::Inner) || isKw(Kw::Left) || isKw(Kw::Right))
        syntax(QStringLiteral("DELETE из нескольких таблиц не поддерживается"), peek());
    const TableRef& table = scope.tables.front();
    // The name before ".*" can be checked only now that the table and its alias are known.
    if (!target.isEmpty() && !sameName(target, table.ref()) && !sameName(target, table.name))
        raise(errUnknownTable, QStringLiteral("Таблица «%1» не названа в FROM.").arg(target));
    t.tables << table.name;
    QString sql = QLatin1String("DELETE FROM ") + tableSql;
    if (acceptKw(Kw::Where))
        sql += QLatin1String(" WHERE ") + expr(scope).sql;
    end();
    t.sql = sql;
    return t;
}

Expr Parser::orExpr(const Scope& s)
{
    // A single term is returned as it came, with its marks, so an enclosing parenthesis or OR can
    // still use them.
    Expr first = andExpr(s);
    if (!isKw(Kw::Or))
        return first;
    std::vector<Expr> terms;
    terms.push_back(std::move(first));
    while (acceptKw(Kw::Or))
        terms.push_back(andExpr(s));
    Expr out;
    out.prec = pOr;
    out.type = FieldType::Boolean;
    bool sameTest = true;
    for (const Expr& t : terms) {
        out.aggregate = out.aggregate || t.aggregate;
        sameTest = sameTest && !t.eqLeft.isEmpty() && t.eqLeft == terms.front().eqLeft;
    }
    if (sameTest) {
        // Terms on the same part of the same column are rewritten together: DateValue(d) equal to
        // either of two days gives two ranges of d joined by OR, with the values of the terms
        // collected in order.
        bool parts = terms.front().part != 0;
        QStringList values;
        for (const Expr& t : terms) {
            parts = parts && t.part == terms.front().part && t.partColumn == terms.front().partColumn;
            values << t.partValues;
        }
        // Days become one range each; past a few dozen the chain would grow too deep for SQLite.
        if (parts && (terms.front().part == 't' || values.size() <= 64)) {
            out.sql = partTest(terms.front().part, terms.front().partColumn, values);
            out.prec = pPrimary;
            return out;
        }
        // a=1 or a=2 or ... is a=any of them; as one list it has no depth, whereas SQLite refuses
        // a chain of a thousand ORs (the result list deletes every selected attempt in one text).
        out.sql = terms.front().eqLeft + QLatin1String(" IN (");
        for (size_t i = 0; i < terms.size(); ++i) {
            if (i)
                out.sql += QLatin1String(", ");
            out.sql += terms[i].eqRight;
        }
        out.sql += u')';
        // The list form "id IN (3, 5)" binds like an equality, unlike the OR chain it replaces.
        out.prec = pEq;
        if (terms.front().selective) {
            // The hint grows with the list: for three names it is 0.0003. The hint of each term is
            // not nested, because eqLeft and eqRight hold the plain sides.
            out.sql = selective(out.sql, static_cast<qsizetype>(terms.size()));
            out.prec = pPrimary;
        }
        return out;
    }
    for (size_t i = 0; i < terms.size(); ++i) {
        if (i)
            out.sql += QLatin1String(" OR ");
        out.sql += wrap(terms[i], pOr, i > 0);
    }
    return out;
}

Expr Parser::andExpr(const Scope& s)
{
    // Without an AND the operand passes through unchanged, so that orExpr can see its equality
    // marks. With one, the new Expr has none, and a term like "a = 1 AND b = 2" keeps the OR chain
    // around it from becoming a list.
    Expr l = notExpr(s);
    if (!isKw(Kw::And))
        return l;
    Expr out;
    out.sql = wrap(l, pAnd);
    out.prec = pAnd;
    out.type = FieldType::Boolean;
    out.aggregate = l.aggregate;
    while (acceptKw(Kw::And)) {
        const Expr r = notExpr(s);
        out.sql += QLatin1String(" AND ");
        out.sql += wrap(r, pAnd, true);
        out.aggregate = out.aggregate || r.aggregate;
    }
    return out;
}

Expr Parser::notExpr(const Scope& s)
{
    if (acceptKw(Kw::Not)) {
        Expr e = notExpr(s);
        e.sql = QLatin1String("NOT ") + wrap(e, pNot, true);
        e.prec = pNot;
        e.lit = Lit::None;
        e.type = FieldType::Boolean;
        e.column.clear();
        return e;
    }
    return comparison(s);
}

Expr Parser::comparison(const Scope& s)
{
    // Each test found becomes the left operand of the next one, so "a = b = c" is read from left
    // to right.
    Expr l = concat(s);
    for (;;) {
        const Token& t = peek();
        if (t.type == Tok::Punct && (t.op == Op::Eq || t.op == Op::Ne || t.op == Op::Lt || t.op == Op::Gt ||
                                     t.op == Op::Le || t.op == Op::Ge)) {
            const Op op = t.op;
            ++pos_;
            Expr r = concat(s);
            // Must come before the types are examined: a text literal beside a date column has the
            // type Date afterwards, and the test is then not made under the text collation.
            comparable(l, r);
            const int level = op == Op::Eq || op == Op::Ne ? pEq : pRel;
            const bool text = comparedAsText(l.type, r.type);
            // One COLLATE on the left side is enough; SQLite applies it to the whole comparison.
            const QString left = text ? collated(l).sql : wrap(l, level);
            // Indexed by the numeric value of Op: the table needs Eq at 6, followed by Ne, Lt, Gt,
            // Le and Ge in this order. A change in that enumeration has to be repeated here.
            static const QString ops[] = {QString(),
                                          QString(),
                                          QString(),
                                          QString(),
                                          QString(),
                                          QString(),
                                          QStringLiteral(" = "),
                                          QStringLiteral(" <> "),
                                          QStringLiteral(" < "),
                                          QStringLiteral(" > "),
                                          QStringLiteral(" <= "),
                                          QStringLiteral(" >= ")};
            Expr out;
            out.sql = cat({left, ops[static_cast<int>(op)], wrap(r, level, true)});
            out.prec = level;
            const Expr* literal = nullptr;
            const Expr* stable = nullptr;
            // Remembers the two sides for orExpr. NULL is left out, as an equality with it does
            // not hold for any row.
            if (op == Op::Eq && l.stable && r.lit != Lit::None && r.lit != Lit::Null) {
                out.eqLeft = left;
                out.eqRight = r.sql;
                literal = &r;
                stable = &l;
            } else if (op == Op::Eq && r.stable && l.lit != Lit::None && l.lit != Lit::Null) {
                // With the literal on the left the sides are swapped, so "5 = id" can join "id =
                // 3" in one list.
                out.eqLeft = text ? collated(r).sql : wrap(r, pEq);
                out.eqRight = l.sql;
                literal = &l;
                stable = &r;
            }
            // An equality such as DateValue(d) = #2003-05-07# is turned into a range test on d
            // itself. The literal has to be a date whose other half is empty, which partValueFits
            // checks.
            if (stable && stable->part && literal->lit == Lit::Text && literal->type == FieldType::Date &&
                partValueFits(stable->part, literal->text)) {
                out.part = stable->part;
                out.partColumn = stable->partColumn;
                out.partValues = {literal->text};
                out.sql = partTest(out.part, out.partColumn, out.partValues);
                out.prec = pPrimary;
            } else if (stable && text && !stable->column.isEmpty()) {
                // eqLeft and eqRight were stored before this, so a list built from them starts
                // without the hint.
                out.sql = selective(out.sql, 1);
                out.prec = pPrimary;
                out.selective = true;
            }
            out.type = FieldType::Boolean;
            out.aggregate = l.aggregate || r.aggregate;
            l = std::move(out);
            continue;
        }
        bool negated = false;
        size_t ahead = 0;
        // NOT belongs here only when BETWEEN, IN or LIKE follows. With ahead set to 1, the tests
        // below look past it and serve both forms.
        if (isKw(Kw::Not) && (isKw(Kw::Between, 1) || isKw(Kw::In, 1) || isKw(Kw::Like, 1))) {
            negated = true;
            ahead = 1;
        }
        if (isKw(Kw::Between, ahead)) {
            pos_ += ahead + 1;
            // The bounds are read with concat, a level below AND, so the AND between them is not
            // taken for a logical one.
            Expr lo = concat(s);
            expectKw(Kw::And, "AND");
            Expr hi = concat(s);
            // comparable may change either side, so the first bound is matched against a copy and
            // the second meets the left operand as it was written.
            Expr l2 = l;
            comparable(l2, lo);
            comparable(l, hi);
            const bool text = comparedAsText(l.type, lo.type) || comparedAsText(l.type, hi.type);
            Expr out;
            out.sql = (text ? collated(l).sql : wrap(l, pEq)) +
                      (negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN ")) + wrap(lo, pEq, true) +
                      QLatin1String(" AND ") + wrap(hi, pEq, true);
            out.prec = pEq;
            out.type = FieldType::Boolean;
            out.aggregate = l.aggregate || lo.aggregate || hi.aggregate;
            l = std::move(out);
            continue;
        }
        if (isKw(Kw::In, ahead)) {
            pos_ += ahead + 1;
            expectOp(Op::LParen, "(");
            QString list;
            bool text = false;
            bool aggregate = l.aggregate;
            qsizetype hinted = 0;
            if (isKw(Kw::Select)) {
                list = subquery(s, nullptr);
            } else {
                QStringList items;
                bool literals = true;
                do {
                    Expr item = expr(s);
                    // The items are adapted to the left operand one by one; the copy absorbs
                    // whatever comparable would change in the operand itself.
                    Expr probe = l;
                    comparable(probe, item);
                    text = text || comparedAsText(l.type, item.type);
                    aggregate = aggregate || item.aggregate;
                    literals = literals && item.lit != Lit::None && item.lit != Lit::Null;
                    items << item.sql;
                } while (acceptOp(Op::Comma));
                expectOp(Op::RParen, ")");
                list = u'(' + items.join(QLatin1String(", ")) + u')';
                // The hint fits a plain column tested against non-null literals. NOT IN keeps most
                // rows, so it gets none.
                hinted = literals && !negated && !l.column.isEmpty() ? items.size() : 0;
            }
            Expr out;
            out.sql = (text ? collated(l).sql : wrap(l, pEq)) +
                      (negated ? QLatin1String(" NOT IN ") : QLatin1String(" IN ")) + list;
            out.prec = pEq;
            if (text && hinted > 0) {
                out.sql = selective(out.sql, hinted);
                out.prec = pPrimary;
            }
            out.type = FieldType::Boolean;
            out.aggregate = aggregate;
            l = std::move(out);
            continue;
        }
        if (isKw(Kw::Like, ahead)) {
            pos_ += ahead + 1;
            const Expr pattern = concat(s);
            Expr out;
            // SQLite has no jet_like of its own, so the connection that runs the text must provide
            // it. The arguments are separated by a comma and need no parentheses.
            out.sql = QLatin1String("jet_like(") + l.sql + QLatin1String(", ") + pattern.sql + u')';
            if (negated) {
                // NOT stands in front of the call and binds loosely, hence the lower precedence: a
                // tighter operator around it adds parentheses.
                out.sql = QLatin1String("NOT ") + out.sql;
                out.prec = pNot;
            }
            out.type = FieldType::Boolean;
            out.aggregate = l.aggregate || pattern.aggregate;
            l = std::move(out);
            continue;
        }
        if (isKw(Kw::Is)) {
            ++pos_;
            // IS is accepted with NULL or NOT NULL and nothing else.
            const bool isNot = acceptKw(Kw::Not);
            expectKw(Kw::Null, "NULL");
            Expr out;
            out.sql = wrap(l, pEq) + (isNot ? QLatin1String(" IS NOT NULL") : QLatin1String(" IS NULL"));
            out.prec = pEq;
            out.type = FieldType::Boolean;
            out.aggregate = l.aggregate;
            l = std::move(out);
            continue;
        }
        return l;
    }
}

Expr Parser::concat(const Scope& s)
{
    Expr l = additive(s);
    while (acceptOp(Op::Amp)) {
        const Expr r = additive(s);
        // Jet's & takes Null as the empty text, unless both sides are Null.
        Expr out;
        // Null & 'x' gives 'x', and Null & Null gives Null. CASE ... END is closed in itself, so
        // the result keeps the default precedence and needs no parentheses.
        out.sql = QLatin1String("CASE WHEN ") + wrap(l, pEq) + QLatin1String(" IS NULL AND ") + wrap(r, pEq) +
                  QLatin1String(" IS NULL THEN NULL ELSE ifnull(") + l.sql + QLatin1String(", '') || ifnull(") + r.sql +
                  QLatin1String(", '') END");
        // The type makes later comparisons of the joined text use the Russian collation.
        out.type = FieldType::Memo;
        out.aggregate = l.aggregate || r.aggregate;
        l = std::move(out);
    }
    return l;
}

Expr Parser::additive(const Scope& s)
{
    Expr l = modulo(s);
    for (;;) {
        const bool plus = isOp(Op::Plus);
        if (!plus && !isOp(Op::Minus))
            return l;
        ++pos_;
        const Expr r = modulo(s);
        Expr out;
        // Both sides must be known to be texts; with a number on either side + is an addition.
        if (plus && textual(l.type) && textual(r.type)) {
            // + of two texts joins them, and gives Null when either is Null, as || does.
            out.sql = wrap(l, pConcat) + QLatin1String(" || ") + wrap(r, pConcat, true);
            out.prec = pConcat;
            out.type = FieldType::Memo;
        } else {
            // Dates are texts in SQLite, and arithmetic would use their leading digits:
            // '2003-05-07 00:00:00' + 1 would give 2004. Refusing is better than such a result.
            if (l.type == FieldType::Date || r.type == FieldType::Date)
                syntax(QStringLiteral("арифметика над датами не поддерживается"), peek());
            out.sql = wrap(l, pAdd) + (plus ? QLatin1String(" + ") : QLatin1String(" - ")) + wrap(r, pAdd, true);
            out.prec = pAdd;
            // Long needs two Long operands; a yes/no value or an unknown type gives Double.
            out.type = l.type == FieldType::Long && r.type == FieldType::Long ? FieldType::Long : FieldType::Double;
        }
        out.aggregate = l.aggregate || r.aggregate;
        l = std::move(out);
    }
}

Expr Parser::modulo(const Scope& s)
{
    Expr l = multiplicative(s);
    while (acceptKw(Kw::Mod)) {
        const Expr r = multiplicative(s);
        Expr out;
        // Mod is a level of its own below * and / in Jet, while SQLite ranks % with them. Passing
        // the right operand as such puts a product there in parentheses.
        out.sql = wrap(l, pMul) + QLatin1String(" % ") + wrap(r, pMul, true);
        out.prec = pMul;
        out.type = FieldType::Long;
        out.aggregate = l.aggregate || r.aggregate;
        l = std::move(out);
    }
    return l;
}

Expr Parser::multiplicative(const Scope& s)
{
    Expr l = unary(s);
    for (;;) {
        // Refused at this level, where the operator would otherwise end the expression and cause a
        // less clear message.
        if (isOp(Op::Backslash))
            syntax(QStringLiteral("целочисленное деление «\\» не поддерживается"), peek());
        const bool times = isOp(Op::Star);
        if (!times && !isOp(Op::Slash))
            return l;
        ++pos_;
        const Expr r = unary(s);
        Expr out;
        if (times) {
            out.sql = wrap(l, pMul) + QLatin1String(" * ") + wrap(r, pMul, true);
            out.type = l.type == FieldType::Long && r.type == FieldType::Long ? FieldType::Long : FieldType::Double;
        } else {
            // Jet divides as floating point whatever the operands; SQLite would cut 7/2 to 3.
            out.sql = QLatin1String("CAST(") + l.sql + QLatin1String(" AS REAL) / ") + wrap(r, pMul, true);
            out.type = FieldType::Double;
        }
        out.prec = pMul;
        out.aggregate = l.aggregate || r.aggregate;
        l = std::move(out);
    }
}

Expr Parser::unary(const Scope& s)
{
    if (acceptOp(Op::Plus))
        return unary(s);
    if (acceptOp(Op::Minus)) {
        // Signs are handled by recursion from the innermost outwards: for "- -5" the inner call
        // returns -5 and the outer one turns it back into 5.
        Expr e = unary(s);
        if (e.lit == Lit::Number) {
            // A sign on a literal is folded in, so the text never holds "--" (a comment to SQLite).
            e.text = e.text.startsWith(u'-') ? e.text.mid(1) : u'-' + e.text;
            e.sql = e.text;
            e.prec = e.sql.startsWith(u'-') ? pUnary : pPrimary;
            return e;
        }
        Expr out;
        // A minus before an operand that starts with one gets parentheses, for the same reason: -
        // -x is written as -(-"t"."x").
        out.sql = u'-' + (e.sql.startsWith(u'-') || e.prec < pUnary ? u'(' + e.sql + u')' : e.sql);
        out.prec = pUnary;
        out.type = e.type;
        out.aggregate = e.aggregate;
        return out;
    }
    return primary(s);
}

const TableRef* Parser::qualifierTable(const Scope& s, QStringView qualifier) const
{
    // Goes from the innermost select outwards. In each scope the names in use are tried first and
    // the real names of aliased tables second, so in "FROM a AS b, b AS a" the qualifier a means
    // the alias.
    for (const Scope* sc = &s; sc; sc = sc->outer) {
        for (const TableRef& t : sc->tables)
            if (sameName(t.ref(), qualifier))
                return &t;
        for (const TableRef& t : sc->tables)
            if (!t.alias.isEmpty() && sameName(t.name, qualifier))
                return &t;
    }
    return nullptr;
}

Expr Parser::column(const Scope& s, const Token* qualifier, const Token& name)
{
    Expr e;
    e.column = name.view.toString();
    if (qualifier) {
        const TableRef* t = qualifierTable(s, qualifier->view);
        if (!t)
            raise(errUnknownField, QStringLiteral("Неизвестное поле «%1.%2»: таблица не названа в FROM.")
                                       .arg(qualifier->view.toString(), e.column));
        e.type = schema_.columnType(t->name, e.column);
        if (!e.type)
            raise(errUnknownField, QStringLiteral("В таблице «%1» нет поля «%2».").arg(t->name, e.column));
        // Written with the alias even if the statement used the table's real name: "tests.id" with
        // "tests AS t" becomes "t"."id".
        e.sql = qualifiedName(t->ref(), e.column);
        e.table = t->ref();
        e.stable = true;
        // The schema decides whether the column's values are known to be in the stored form;
        // without that, a DateValue test cannot become a range.
        e.storedDates = e.type == FieldType::Date && schema_.keepsStoredDates(t->name, e.column);
        return e;
    }
    // The nearest scope that has the column wins. A clash counts within one scope alone, so a
    // subquery's own column hides one of the same name outside.
    for (const Scope* sc = &s; sc; sc = sc->outer) {
        const TableRef* found = nullptr;
        for (const TableRef& t : sc->tables) {
            const auto type = schema_.columnType(t.name, e.column);
            if (!type)
                continue;
            if (found)
                raise(errAmbiguousField, QStringLiteral("Поле «%1» может относиться к нескольким таблицам, "
                                                        "названным в FROM.")
                                             .arg(e.column));
            found = &t;
            e.type = type;
        }
        if (found) {
            e.sql = qualifiedName(found->ref(), e.column);
            e.table = found->ref();
            e.stable = true;
            e.storedDates = e.type == FieldType::Date && schema_.keepsStoredDates(found->name, e.column);
            return e;
        }
        // Result names are tried after the tables of the same scope, so a real column has
        // priority. Such a reference has no type and is not marked stable.
        if (sc->aliases) {
            for (qsizetype i = 0; i < sc->aliases->size(); ++i)
                if (sameName(sc->aliases->at(i), e.column)) {
                    e.sql = quoteIdent(e.column);
                    return e;
                }
        }
    }
    raise(errUnknownField, QStringLiteral("Неизвестное поле «%1».").arg(e.column));
}

Expr Parser::call(const Scope& s, const Token& nameTok)
{
    const QString name = nameTok.view.toString().toLower();
    expectOp(Op::LParen, "(");
    Expr out;
    // Handled ahead of the argument list, because a star is not an expression.
    if (name == QLatin1String("count") && acceptOp(Op::Star)) {
        expectOp(Op::RParen, ")");
        out.sql = QStringLiteral("count(*)");
        out.type = FieldType::Long;
        out.aggregate = true;
        return out;
    }
    if (isKw(Kw::Distinct))
        syntax(QStringLiteral("DISTINCT в функции не поддерживается"), peek());
    std::vector<Expr> args;
    if (!isOp(Op::RParen)) {
        do
            args.push_back(expr(s));
        while (acceptOp(Op::Comma));
    }
    expectOp(Op::RParen, ")");
    // Checks the number of arguments when it is called, so an unknown function is still reported
    // as unknown.
    auto one = [&] {
        if (args.size() != 1)
            syntax(QStringLiteral("функция %1 принимает один аргумент").arg(nameTok.view.toString()), nameTok);
        return args.front();
    };
    if (name == QLatin1String("count") || name == QLatin1String("min") || name == QLatin1String("max") ||
        name == QLatin1String("sum") || name == QLatin1String("avg") || name == QLatin1String("first") ||
        name == QLatin1String("last")) {
        const Expr a = one();
        if (a.aggregate)
            syntax(QStringLiteral("статистическая функция внутри статистической функции"), nameTok);
        out.aggregate = true;
        if (name == QLatin1String("count")) {
            out.sql = QLatin1String("count(") + a.sql + u')';
            out.type = FieldType::Long;
        } else if (name == QLatin1String("min") || name == QLatin1String("max")) {
            // SQLite's min and max choose by the argument's collation, so texts are ranked in the
            // Russian order.
            out.sql = name + u'(' + (textual(a.type) ? collated(a).sql : a.sql) + u')';
            out.type = a.type;
        } else if (name == QLatin1String("sum")) {
            out.sql = QLatin1String("sum(") + a.sql + u')';
            // A sum of Long values stays Long; for other types, yes/no included, the result is
            // Double.
            out.type = a.type == FieldType::Long ? FieldType::Long : FieldType::Double;
        } else if (name == QLatin1String("avg")) {
            out.sql = QLatin1String("avg(") + a.sql + u')';
            out.type = FieldType::Double;
        } else {
            // SQLite lacks first and last; the names become jet_first and jet_last, which the
            // connection has to provide as aggregates.
            out.sql = QLatin1String("jet_") + name + u'(' + a.sql + u')';
            out.type = a.type;
        }
        return out;
    }
    if (name == QLatin1String("datevalue") || name == QLatin1String("timevalue")) {
        const Expr a = one();
        const bool day = name == QLatin1String("datevalue");
        if (a.lit == Lit::Text || a.lit == Lit::Number) {
            // A literal is read once here, so a text that is no date is refused before it runs.
            const QDateTime d = literalDate(a);
            // For 2003-05-07 12:30 the day is 2003-05-07 00:00:00, and the time is 12:30 on the
            // zero day, 1899-12-30. UTC keeps daylight saving shifts out of the value.
            const QDateTime v =
                day ? QDateTime(d.date(), QTime(0, 0), Qt::UTC) : QDateTime(regional::zeroDay(), d.time(), Qt::UTC);
            return dateLiteral(v);
        }
        out.sql = QLatin1String("jet_") + name + u'(' + a.sql + u')';
        out.type = FieldType::Date;
        out.aggregate = a.aggregate;
        // The function gives the same result for the same column value, so equalities on it can be
        // merged by orExpr.
        out.stable = a.stable;
        // Marked for a plain column with stored dates only; for other arguments the function is
        // computed row by row.
        if (a.storedDates && !a.column.isEmpty()) {
            out.part = day ? 'd' : 't';
            out.partColumn = a.sql;
        }
        return out;
    }
    raise(err::syntaxError, QStringLiteral("Неизвестная функция «%1» в выражении.").arg(nameTok.view.toString()));
}

Expr Parser::primary(const Scope& s)
{
    const Token& t = peek();
    // Every nesting passes here; a text nested beyond reason is refused before the stack is.
    struct Nesting {
        // Counted up on entry and down by the destructor, so each way out of primary(), an
        // exception included, restores the depth.
        int& depth;
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    } nesting(depth_);
    if (depth_ > 200)
        syntax(QStringLiteral("слишком глубокая вложенность выражения"), t);
    switch (t.type) {
    case Tok::Number: {
        ++pos_;
        Expr e;
        e.sql = t.view.toString();
        e.text = e.sql;
        e.lit = Lit::Number;
        bool whole = false;
        // The sign is not part of the token. 2147483647 is Long, while 2147483648 and 1.5 are
        // Double.
        const qint64 v = e.sql.toLongLong(&whole);
        e.type = whole && v <= 2147483647LL ? FieldType::Long : FieldType::Double;
        return e;
    }
    case Tok::String: {
        ++pos_;
        Expr e;
        e.text = t.text;
        e.sql = quoteText(t.text);
        e.lit = Lit::Text;
        e.type = FieldType::Text;
        return e;
    }
    case Tok::Date: {
        ++pos_;
        // Date text between # marks is read by the same regional parser as a quoted one, and is
        // refused here if it is no date.
        const auto d = regional::parseDateTime(t.text);
        if (!d)
            syntax(QStringLiteral("«#%1#» не является датой").arg(t.text), t);
        return dateLiteral(*d);
    }
    case Tok::Keyword:
        switch (t.kw) {
        case Kw::True:
            ++pos_;
            return boolLiteral(true);
        case Kw::False:
            ++pos_;
            return boolLiteral(false);
        case Kw::Null: {
            ++pos_;
            Expr e;
            e.sql = QStringLiteral("NULL");
            e.lit = Lit::Null;
            return e;
        }
        case Kw::Exists: {
            ++pos_;
            expectOp(Op::LParen, "(");
            if (!isKw(Kw::Select))
                syntax(QStringLiteral("после EXISTS ожидается подзапрос"), peek());
            Expr e;
            e.sql = QLatin1String("EXISTS ") + subquery(s, nullptr);
            e.type = FieldType::Boolean;
            return e;
        }
        default:
            break;
        }
        break;
    case Tok::Punct:
        if (t.op == Op::LParen) {
            ++pos_;
            if (isKw(Kw::Select)) {
                Expr e;
                // The value takes the type of the subquery's single column, so comparisons with it
                // follow the usual rules.
                e.sql = subquery(s, &e.type);
                return e;
            }
            Expr e = expr(s);
            expectOp(Op::RParen, ")");
            // The author's parentheses are kept in the text. The literal marks stay as well, so
            // (5) beside a date column is still read as a date.
            e.sql = u'(' + e.sql + u')';
            e.prec = pPrimary;
            e.column.clear();
            return e;
        }
        break;
    case Tok::Ident:
        ++pos_;
        // A quoted name is not taken as a function, even when a parenthesis follows it.
        if (isOp(Op::LParen) && !t.quoted)
            return call(s, t);
        if (isOp(Op::Dot)) {
            ++pos_;
            if (!isName())
                syntax(QStringLiteral("после точки ожидается имя поля"), peek());
            // The reference stays valid during the lookup because the token list does not change
            // after construction.
            const Token& name = toks_[pos_++];
            return column(s, &t, name);
        }
        return column(s, nullptr, t);
    case Tok::Identity:
        syntax(QStringLiteral("@@identity допускается только в «select @@identity»"), t);
    case Tok::End:
        break;
    }
    syntax(QStringLiteral("ожидается выражение"), t);
}

} // namespace

// Builds a parser for this one text. The result is complete or an exception is thrown; no partial
// translation comes back.
Translation translate(const QString& jetSql, const Schema& schema)
{
    Parser parser(jetSql, schema);
    return parser.statement();
}

} // namespace db::jetsql
