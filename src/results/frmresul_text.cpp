#include "results/frmresul_text.h"

#include "platform/db/engine.h"
#include "platform/db/transaction.h"
#include "platform/regional.h"
#include "results/querybuilder.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace results
{

const std::array<QString, resulColumns>& resulHeaders()
{
    static const std::array<QString, resulColumns> h{QStringLiteral("№"),          QStringLiteral("Группа"),
                                                     QStringLiteral("Фамилия"),    QStringLiteral("Название теста"),
                                                     QStringLiteral("Код опроса"), QStringLiteral("Дата"),
                                                     QStringLiteral("Время"),      QStringLiteral("Длит."),
                                                     QStringLiteral("Всего"),      QStringLiteral("Верно"),
                                                     QStringLiteral(" % "),        QStringLiteral("Оценка"),
                                                     QStringLiteral("Статус")};
    return h;
}

const std::array<int, resulColumns>& resulColwidths()
{
    // Index 4, the id column, has width 0 and none of the view lists names it, so it stays hidden
    // in every view while its text remains readable in the grid.
    static const std::array<int, resulColumns> w{405, 1005, 1680, 3000, 0, 765, 765, 735, 555, 570, 420, 990, 1200};
    return w;
}

std::array<int, resulColumns> viewWidths(ResulView view)
{
    static const std::array<int, 5> small{1, 2, 3, 5, 11};
    static const std::array<int, 8> large{1, 2, 3, 5, 8, 9, 10, 11};
    static const std::array<int, 11> big{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    // All widths start at zero, meaning hidden, and the chosen view copies in the design widths of
    // its own columns. The row number in column 0 is in no list because it is shown in every view.
    // The small view therefore shows columns 0, 1, 2, 3, 5 and 11.
    std::array<int, resulColumns> w{};
    w[0] = resulColwidths()[0];
    auto show = [&w](const auto& columns) {
        for (int c : columns)
            w[static_cast<size_t>(c)] = resulColwidths()[static_cast<size_t>(c)];
    };
    switch (view) {
    case ResulView::Small:
        show(small);
        break;
    case ResulView::Large:
        show(large);
        break;
    case ResulView::Big:
        show(big);
        break;
    }
    return w;
}

QString orderClause(bool byGroup, bool byFamily, bool byDate)
{
    // Each clause begins with a space because it is appended directly to the query. Group and date
    // without family give " order by groupi.groupname ,oprosi.datebegin desc, oprosi.timebegin".
    // The start time sorts ascending even where the days run newest first.
    QString s;
    if (byGroup) {
        s = QStringLiteral(" order by groupi.groupname");
        if (byFamily)
            s += QStringLiteral(" ,polsovateli.family");
        if (byDate)
            s += QStringLiteral(" ,oprosi.datebegin desc");
        return s + QStringLiteral(", oprosi.timebegin");
    }
    if (byFamily) {
        s = QStringLiteral("  order by polsovateli.family");
        if (byDate)
            s += QStringLiteral("  ,oprosi.datebegin desc");
        return s + QStringLiteral(", oprosi.timebegin");
    }
    if (byDate)
        return QStringLiteral("  order by oprosi.datebegin desc") + QStringLiteral(", oprosi.timebegin");
    // With nothing ticked the list is still ordered, by start time alone.
    return QStringLiteral("  order by oprosi.timebegin");
}

QString shortName(const db::Value& family, const db::Value& name, const db::Value& otche)
{
    QString s = family.toText();
    const QString n = name.toText();
    const QString o = otche.toText();
    // The space belongs to the first initial and the second follows it directly, as in "Иванов
    // И.П."; without a patronymic the result is "Иванов И.".
    if (!n.isEmpty())
        s += QLatin1Char(' ') + n.left(1) + QLatin1Char('.');
    if (!o.isEmpty())
        s += o.left(1) + QLatin1Char('.');
    return s;
}

QString dateCell(const db::Value& datebegin)
{
    if (datebegin.isNull())
        return {};
    const QDateTime d = datebegin.toDate();
    if (!d.isValid())
        return {};
    QString s = regional::formatDate(d.date());
    // A time of exactly midnight is taken as a plain date, so no time is added to the cell.
    if (d.time() != QTime(0, 0))
        s += QLatin1Char(' ') + regional::formatTime(d.time());
    return s;
}

QString timeCell(const db::Value& timebegin)
{
    if (timebegin.isNull())
        return {};
    const QDateTime t = timebegin.toDate();
    return t.isValid() ? regional::formatTime(t.time()) : QString();
}

QString durationCell(const db::Value& timebegin, const db::Value& timeend)
{
    if (timebegin.isNull() || timeend.isNull())
        return {};
    const QDateTime b = timebegin.toDate();
    const QDateTime e = timeend.toDate();
    if (!b.isValid() || !e.isValid())
        return {};
    constexpr int dayMs = 24 * 60 * 60 * 1000;
    // Only the times of day are compared and the date parts are ignored, so a span of a day or
    // more shows just its remainder. From 23:50:00 to 00:10:00 the difference is -85,200,000 ms;
    // adding a day gives 1,200,000 ms, or 20 minutes.
    int ms = e.time().msecsSinceStartOfDay() - b.time().msecsSinceStartOfDay();
    if (ms < 0)
        ms += dayMs; // the attempt went past midnight
    // Adding 500 rounds to the nearest second. The remainder handles rounding up to a full day:
    // 86,399,600 ms becomes 86,400 s and wraps to zero.
    return regional::formatTime(QTime(0, 0).addSecs(((ms + 500) / 1000) % (24 * 60 * 60)));
}

QString percentCell(const db::Value& procent)
{
    if (procent.isNull())
        return {};
    // Rounding is done on tenths: 66.666 becomes 667 and later "66,7", while 12.25 gives 122.5,
    // which goes to the even 122 and "12,2". This relies on the default floating-point rounding
    // mode.
    const double tenths = std::nearbyint(procent.toDouble() * 10.0); // halves to even
    // Written as a negated comparison so that NaN, which fails every comparison, also takes this
    // branch. It keeps NaN, infinities and huge values away from the integer conversion below.
    if (!(std::fabs(tenths) < 1e9))
        return regional::formatNumber(tenths / 10.0);
    // Every row has one: the whole number and its tenth written out as the regional text of the
    // number would write them ("66,7", "50", "-0,5").
    const auto n = static_cast<qint64>(std::fabs(tenths));
    QString s = QString::number(n / 10);
    // The sign is tested on the rounded value, so -0.04 rounds to zero and shows "0", not "-0".
    if (tenths < 0)
        s.prepend(u'-');
    // For n = 667 the whole part is 66 and the remainder 7; for n = 500 the remainder is 0 and the
    // text stays "50".
    if (n % 10 != 0)
        s += u',' + QChar(u'0' + int(n % 10));
    return s;
}

ResulColumns::ResulColumns(const db::Recordset& rs)
    : groupname(rs.fieldIndex(QStringLiteral("groupname"))), family(rs.fieldIndex(QStringLiteral("family"))),
      name(rs.fieldIndex(QStringLiteral("name"))), otche(rs.fieldIndex(QStringLiteral("otche"))),
      scenario(rs.fieldIndex(QStringLiteral("scenario"))), oprosid(rs.fieldIndex(QStringLiteral("oprosid"))),
      datebegin(rs.fieldIndex(QStringLiteral("datebegin"))), timebegin(rs.fieldIndex(QStringLiteral("timebegin"))),
      timeend(rs.fieldIndex(QStringLiteral("timeend"))), nvopr(rs.fieldIndex(QStringLiteral("nvopr"))),
      npravil(rs.fieldIndex(QStringLiteral("npravil"))), procent(rs.fieldIndex(QStringLiteral("procent"))),
      ocenka(rs.fieldIndex(QStringLiteral("ocenka"))), zachet(rs.fieldIndex(QStringLiteral("zachet"))),
      scentipcon(rs.fieldIndex(QStringLiteral("scentipcon"))), text(rs.fieldIndex(QStringLiteral("text")))
{
    // The five level fields are optional: they are left out of the check below, and a missing one
    // keeps its negative index, which texts() turns into an empty value.
    for (int i = 0; i < 5; ++i)
        levels[size_t(i)] = rs.fieldIndex(QStringLiteral("msgzagolovok%1").arg(i + 1));
    // The query is the search's; a column it lacks is an error of the program, not of the data.
    for (int c : {groupname, family, name, otche, scenario, oprosid, datebegin, timebegin, timeend, nvopr, npravil,
                  procent, ocenka, zachet, scentipcon, text})
        if (c < 0)
            throw std::runtime_error("the attempt query lacks a result column");
}

std::array<QString, resulColumns> ResulColumns::texts(const db::Recordset& rs, int rowNumber) const
{
    std::array<QString, resulColumns> out;
    for (int c = 0; c < resulColumns; ++c)
        out[size_t(c)] = cell(rs, rowNumber, c);
    return out;
}

QString ResulColumns::cell(const db::Recordset& rs, int rowNumber, int col) const
{
    auto v = [&rs](int c) { return c < 0 ? db::Value() : rs.value(c); };
    switch (col) {
    case 0:
        return QString::number(rowNumber);
    case 1:
        return v(groupname).toText();
    case 2:
        return shortName(v(family), v(name), v(otche));
    case 3:
        return v(scenario).toText();
    case 4:
        return v(oprosid).toText();
    case 5:
        return dateCell(v(datebegin));
    case 6:
        return timeCell(v(timebegin));
    case 7:
        return durationCell(v(timebegin), v(timeend));
    case 8:
        return v(nvopr).toText();
    case 9:
        return v(npravil).toText();
    case 10:
        return percentCell(v(procent));
    case 11:
        return markText(MarkInput{v(scentipcon),
                                  v(ocenka),
                                  v(zachet),
                                  {v(levels[0]), v(levels[1]), v(levels[2]), v(levels[3]), v(levels[4])}});
    case 12:
        return v(text).toText();
    default:
        throw std::out_of_range("no such result column");
    }
}

namespace
{

// A Date value as a number in the order of its stored text; Null below every date.
qint64 instant(const db::Value& v)
{
    if (v.isNull())
        return std::numeric_limits<qint64>::min();
    const QDateTime d = v.toDate();
    return d.isValid() ? d.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min() + 1;
}

} // namespace

// Ranks of texts under the collation: texts it holds equal share a rank; Null is -1, before all.
class TextRanks
{
  public:
    int of(const db::Value& v)
    {
        if (v.isNull())
            return -1;
        const QString t = v.toText();
        const auto it = index_.constFind(t);
        if (it != index_.cend())
            return *it;
        const int i = int(texts_.size());
        index_.insert(t, i);
        texts_.push_back(t);
        return i;
    }
    // Turns the indexes handed out so far into ranks.
    std::vector<int> ranks() const
    {
        std::vector<int> order(texts_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return db::compareText(texts_[size_t(a)], texts_[size_t(b)]) < 0; });
        std::vector<int> rank(texts_.size());
        int r = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && db::compareText(texts_[size_t(order[i - 1])], texts_[size_t(order[i])]) != 0)
                ++r;
            rank[size_t(order[i])] = r;
        }
        return rank;
    }

  private:
    QHash<QString, int> index_;
    std::vector<QString> texts_;
};

QString listKeysQuery(const QString& oprossql)
{
    const QString base = oprosBase();
    const qsizetype from = base.indexOf(QLatin1String("from oprosi "));
    if (from <= 0 || !oprossql.startsWith(QStringView(base).left(from)))
        return {};
    // Rows are picked by their ids after the search's own conditions, which an ordering clause
    // would stand in the way of; such a statement is read in one step (a criterion that merely
    // holds these words does no harm but that).
    static const QRegularExpression ordering(QStringLiteral("\\border\\s+by\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (oprossql.contains(ordering))
        return {};
    return QStringLiteral("select oprosi.oprosid, polsovateli.polsovatelid, groupi.groupname, polsovateli.family, "
                          "oprosi.datebegin, oprosi.timebegin ") +
           oprossql.mid(from);
}

QString listRowsQuery(const QString& oprossql, const std::vector<qint32>& ids)
{
    QString s = oprossql + QStringLiteral(" and oprosi.oprosid in (");
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            s += u',';
        s += QString::number(ids[i]);
    }
    return s + u')';
}

ResulOrder::ResulOrder(db::Recordset& rs)
{
    const int groupname = rs.fieldIndex(QStringLiteral("groupname"));
    const int family = rs.fieldIndex(QStringLiteral("family"));
    const int datebegin = rs.fieldIndex(QStringLiteral("datebegin"));
    const int timebegin = rs.fieldIndex(QStringLiteral("timebegin"));
    if (groupname < 0 || family < 0 || datebegin < 0 || timebegin < 0)
        throw std::runtime_error("the attempt query lacks an ordering column");
    TextRanks groups, families;
    if (!rs.eof() || !rs.bof())
        rs.moveFirst();
    for (; !rs.eof(); rs.moveNext())
        keys_.push_back(Key{groups.of(rs.value(groupname)), families.of(rs.value(family)), instant(rs.value(datebegin)),
                            instant(rs.value(timebegin))});
    rank(groups, families);
}

ResulOrder::ResulOrder(OfKeys, db::Recordset& rs)
{
    // The columns of listKeysQuery(), by place.
    enum { oprosid, polsovatelid, groupname, family, datebegin, timebegin, columns };
    if (rs.fieldCount() != columns)
        throw std::runtime_error("not a statement of the list's keys");
    TextRanks groups, families;
    // An examinee has one group and one family name at one moment of the file: looked up once.
    QHash<qint32, std::pair<int, int>> examinees;
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 who = rs.value(polsovatelid).toLong();
        auto it = examinees.constFind(who);
        if (it == examinees.cend())
            it = examinees.insert(who, {groups.of(rs.value(groupname)), families.of(rs.value(family))});
        keys_.push_back(Key{it->first, it->second, instant(rs.value(datebegin)), instant(rs.value(timebegin))});
        ids_.push_back(rs.value(oprosid).toLong());
    }
    rank(groups, families);
}

void ResulOrder::rank(TextRanks& groups, TextRanks& families)
{
    const std::vector<int> g = groups.ranks();
    const std::vector<int> f = families.ranks();
    for (Key& k : keys_) {
        if (k.group >= 0)
            k.group = g[size_t(k.group)];
        if (k.family >= 0)
            k.family = f[size_t(k.family)];
    }
}

std::vector<int> ResulOrder::rows(bool byGroup, bool byFamily, bool byDate) const
{
    std::vector<int> out(keys_.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int(i);
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const Key& x = keys_[size_t(a)];
        const Key& y = keys_[size_t(b)];
        if (byGroup && x.group != y.group)
            return x.group < y.group;
        if (byFamily && x.family != y.family)
            return x.family < y.family;
        if (byDate && x.day != y.day)
            return x.day > y.day; // newest first
        return x.time < y.time;
    });
    return out;
}

std::optional<qint32> idFromCell(const QString& text)
{
    bool ok = false;
    // Parsed as 64 bits first so that the range can be checked: "3000000000" converts but exceeds
    // 2147483647 and gives nothing. Empty text fails the conversion itself.
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

std::optional<DeleteStatements> deletionStatements(const QStringList& idCells)
{
    if (idCells.isEmpty())
        return std::nullopt;
    // Both texts end at an open comparison and are incomplete until an id follows; the empty-list
    // check above guarantees at least one.
    DeleteStatements d{QStringLiteral("delete from oprosi where oprosi.oprosid="),
                       QStringLiteral("delete from otveti where otveti.oprosid=")};
    for (qsizetype i = 0; i < idCells.size(); ++i) {
        const std::optional<qint32> id = idFromCell(idCells[i]);
        // Gives up on the whole list at the first bad cell, even if earlier ids have already been
        // appended, so a partial statement is never returned.
        if (!id)
            return std::nullopt;
        if (i > 0) {
            d.main += QStringLiteral(" or oprosi.oprosid=");
            d.answers += QStringLiteral(" or otveti.oprosid=");
        }
        // The parsed number is written, not the cell text, so only digits and a possible minus
        // sign enter the SQL. Cells "7" and "9" give "delete from oprosi where oprosi.oprosid=7 or
        // oprosi.oprosid=9".
        d.main += QString::number(*id);
        d.answers += QString::number(*id);
    }
    return d;
}

AttemptDeletionResult deleteAttempts(db::Database& maindb, db::Database& answersdb, const DeleteStatements& d)
{
    AttemptDeletionResult r;
    try {
        db::Transaction tx{&maindb, &answersdb};
        try {
            maindb.execute(d.main, db::option::seeChanges);
            answersdb.execute(d.answers, db::option::seeChanges);
            tx.commit();
        } catch (const db::Error& e) {
            r.failure = e.info();
            r.outcome = tx.committed() > 0 ? AttemptDeletion::AnswersKept : AttemptDeletion::NothingDeleted;
        }
    } catch (const db::Error& e) { // the begin
        r.failure = e.info();
        r.outcome = AttemptDeletion::NothingDeleted;
    }
    return r;
}

} // namespace results
