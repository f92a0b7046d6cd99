// Record sets. A snapshot copies the whole result when it opens. A dynaset over the columns of
// one table keeps the keys (SQLite rowids) of its rows and reads a row again by its key whenever
// the file may have changed since it was last read, so that it shows what statements and other
// programs wrote; its rows can be edited, added and deleted. A dynaset over anything else (a
// join, an aggregate, distinct rows) is a read-only copy, as it could not tell which row to write.

#include "platform/db/detail/cells.h"
#include "platform/db/detail/connection.h"
#include "platform/db/detail/errors.h"
#include "platform/db/detail/pause.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace db
{

namespace
{

const QString& src()
{
    return fail::srcRecordset;
}

// Top-level words of a SQLite text, outside literals, quoted names and parentheses.
struct TopLevel {
    int selectEnd = -1; // offset just after the leading SELECT (and ALL)
    bool simple = true; // no DISTINCT, grouping, compound or window at the top level
};

TopLevel scanTopLevel(const QByteArray& sql)
{
    TopLevel out;
    int depth = 0;
    int words = 0;
    const int n = static_cast<int>(sql.size());
    for (int i = 0; i < n;) {
        const char ch = sql[i];
        if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
            const char close = ch == '[' ? ']' : ch;
            for (++i; i < n; ++i) {
                if (sql[i] == close) {
                    if (close != ']' && i + 1 < n && sql[i + 1] == close) {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            }
            continue;
        }
        if (ch == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
            continue;
        }
        if (ch == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int e = sql.indexOf("*/", i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        if (ch == '(') {
            ++depth;
            ++i;
            continue;
        }
        if (ch == ')') {
            --depth;
            ++i;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_') {
            int j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_'))
                ++j;
            if (depth == 0) {
                const QByteArray w = sql.mid(i, j - i).toUpper();
                if (words == 0) {
                    if (w != "SELECT")
                        out.simple = false;
                    out.selectEnd = j;
                } else if (words == 1 && w == "ALL") {
                    out.selectEnd = j;
                } else if ((words == 1 && w == "DISTINCT") || w == "GROUP" || w == "UNION" || w == "INTERSECT" ||
                           w == "EXCEPT" || w == "HAVING" || w == "WINDOW" || w == "VALUES") {
                    out.simple = false;
                }
                ++words;
            }
            i = j;
            continue;
        }
        ++i;
    }
    if (out.selectEnd < 0)
        out.simple = false;
    return out;
}

bool isBareName(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    return re.match(text).hasMatch();
}

// A prepared statement that may fail without being an error of the engine (an attempt).
struct TryStatement {
    sqlite3_stmt* s = nullptr;
    ~TryStatement() { sqlite3_finalize(s); }
};

// The statement of a one-table select without the ORDER BY that only gives key order: the
// rows are read with their keys and put in key order here, where SQLite would sort every row
// of a plan that uses an index although the rows mostly come in key order anyway. Empty for
// any other statement.
QByteArray withoutKeyOrder(const jetsql::Translation& tr)
{
    return tr.keyOrderAt < 0 ? QByteArray() : tr.sql.left(tr.keyOrderAt).toUtf8();
}

// Puts rows read without their ORDER BY in the order of their keys.
void inKeyOrder(std::vector<qint64>& keys, std::vector<std::vector<Value>>& rows)
{
    if (std::is_sorted(keys.begin(), keys.end()))
        return;
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<qint64> sortedKeys;
    std::vector<std::vector<Value>> sortedRows;
    sortedKeys.reserve(keys.size());
    sortedRows.reserve(rows.size());
    for (const size_t i : order) {
        sortedKeys.push_back(keys[i]);
        sortedRows.push_back(std::move(rows[i]));
    }
    keys = std::move(sortedKeys);
    rows = std::move(sortedRows);
}

} // namespace

struct Recordset::Impl {
    struct Column {
        QString name;  // as the result names it
        QString table; // the table it comes from, when it is a plain column
        std::optional<FieldType> declared;
        FieldType reported = FieldType::Text;
        int baseIndex = -1; // column of the base table (dynasets)
        bool autoNumber = false;
        bool rowidKey = false;
    };
    enum class Mode { None, Edit, Add };

    std::shared_ptr<Connection> c;
    RecordsetType type;
    // A forward-only set: the statement it steps, standing on the current row (none once the
    // rows are through), and the rows passed before it. A value is read from the statement when
    // it is asked for.
    std::unique_ptr<lite::Statement> cursor;
    int passed = 0;
    QString jetSql;
    bool closed = false;

    std::vector<Column> cols;
    bool keyed = false;
    QString baseTable;
    QByteArray fetchSql;
    std::vector<std::vector<Value>> rows; // the copy (snapshot) or what was read at open (dynaset)
    std::vector<qint64> keys;
    Connection::Stamp loadStamp; // as things stood when `rows` were read

    std::vector<Value> current; // the current row as read again by its key
    qint64 currentKey = 0;
    Connection::Stamp currentStamp;
    bool currentValid = false;
    bool looked = false; // whether a row was looked at since the last move

    int pos = 0;
    bool deleted = false;

    Mode mode = Mode::None;
    std::vector<std::optional<Value>> pending;
    int savedPos = 0;
    bool savedDeleted = false;
    std::optional<qint64> reserved;
    std::vector<int> updateColumns; // the base columns of the last row update, and its statement
    QByteArray updateSql;

    int count() const
    {
        if (type == RecordsetType::ForwardOnly)
            return cursor ? 1 : 0;
        return static_cast<int>(keyed ? keys.size() : rows.size());
    }
    bool atEof() const { return !deleted && (count() == 0 || pos >= count()); }
    bool atBof() const { return !deleted && (count() == 0 || pos < 0); }
    bool hasCurrent() const { return !deleted && pos >= 0 && pos < count(); }

    void live() const
    {
        if (closed || !c || !c->isOpen())
            fail::objectClosed(src());
    }

    void load();
    bool loadKeyed(const jetsql::Translation& tr);
    void loadStatic(const jetsql::Translation& tr);
    void loadForward(const jetsql::Translation& tr);
    bool forward() const { return type == RecordsetType::ForwardOnly; }
    void stepForward();
    void needBackward() const
    {
        if (forward())
            fail::raise(3251, QStringLiteral("Операция не поддерживается для этого типа объекта."), src());
    }
    void touch() { looked = false; }
    const std::vector<Value>& row(bool fromFile = false);
    Value get(int ordinal);
    int ordinalOf(const QString& name) const;
    void leaveEdit();
    qint64 reserveAutoNumber();
    void needUpdatable() const
    {
        if (!keyed || c->readOnly())
            fail::readOnly(src());
    }
};

void Recordset::Impl::load()
{
    QString text = jetSql;
    if (type == RecordsetType::Table || isBareName(text))
        text = QStringLiteral("select * from ") + text.trimmed();
    const jetsql::Translation tr = c->translate(text); // a copy: later translations may move the cache
    if (tr.kind != jetsql::Kind::Select && tr.kind != jetsql::Kind::Identity)
        fail::raise(3219, QStringLiteral("Недопустимая операция: инструкция не возвращает записей."), src());
    cols.clear();
    rows.clear();
    keys.clear();
    keyed = false;
    // Taken before the rows are read: a change made meanwhile then shows as one made after.
    loadStamp = c->changeStamp(true);
    cursor.reset();
    passed = 0;
    if (forward())
        loadForward(tr);
    else if (type != RecordsetType::Snapshot && tr.kind == jetsql::Kind::Select && loadKeyed(tr))
        keyed = true;
    else
        loadStatic(tr);
    currentValid = false;
    looked = true;
    pos = 0;
    deleted = false;
    mode = Mode::None;
}

bool Recordset::Impl::loadKeyed(const jetsql::Translation& tr)
{
    if (tr.tables.size() != 1)
        return false;
    const schema::TableInfo* base = c->table(tr.tables.front());
    if (!base)
        return false;
    const QByteArray unordered = withoutKeyOrder(tr);
    const QByteArray sql = unordered.isEmpty() ? tr.sql.toUtf8() : unordered;
    const TopLevel top = scanTopLevel(sql);
    if (!top.simple)
        return false;
    const QByteArray table = lite::quoteIdentifier(base->name);
    const QByteArray keyedSql = sql.left(top.selectEnd) + ' ' + table + "._rowid_," + sql.mid(top.selectEnd);

    sqlite3* db = c->handle();
    TryStatement probe;
    if (sqlite3_prepare_v2(db, keyedSql.constData(), static_cast<int>(keyedSql.size()), &probe.s, nullptr) !=
            SQLITE_OK ||
        !probe.s)
        return false;
    const int n = sqlite3_column_count(probe.s) - 1;
    if (n <= 0)
        return false;
    std::vector<Column> found;
    QByteArrayList fetchCols;
    for (int i = 1; i <= n; ++i) {
        const char* t = sqlite3_column_table_name(probe.s, i);
        const char* o = sqlite3_column_origin_name(probe.s, i);
        const char* dbn = sqlite3_column_database_name(probe.s, i);
        if (!t || !o || !dbn || std::strcmp(dbn, "main") != 0 ||
            QString::fromUtf8(t).compare(base->name, Qt::CaseInsensitive) != 0)
            return false;
        const int bi = base->columnIndex(QString::fromUtf8(o));
        if (bi < 0)
            return false;
        Column col;
        const int ri = i - 1;
        col.name = ri < tr.resultNames.size() ? tr.resultNames[ri] : QString::fromUtf8(sqlite3_column_name(probe.s, i));
        col.table = base->name;
        col.baseIndex = bi;
        col.declared = base->columns[static_cast<size_t>(bi)].type;
        col.reported = *col.declared;
        col.rowidKey = bi == base->rowidColumn;
        col.autoNumber = col.rowidKey && base->autoNumber;
        found.push_back(col);
        fetchCols << lite::quoteIdentifier(base->columns[static_cast<size_t>(bi)].name);
    }
    sqlite3_finalize(probe.s);
    probe.s = nullptr;

    cols = std::move(found);
    baseTable = base->name;
    fetchSql = "SELECT " + fetchCols.join(", ") + " FROM " + table + " WHERE _rowid_ = ?1";
    lite::Statement st(db, keyedSql, src());
    cells::ColumnReader reader(cols.size());
    while (st.step(src())) {
        keys.push_back(sqlite3_column_int64(st.get(), 0));
        std::vector<Value> r;
        r.reserve(cols.size());
        for (int i = 0; i < n; ++i)
            r.push_back(reader.read(st.get(), i + 1, static_cast<size_t>(i), cols[static_cast<size_t>(i)].declared));
        rows.push_back(std::move(r));
        if (rows.size() % PausePoint::rows == 0)
            PausePoint::reached();
    }
    if (!unordered.isEmpty())
        inKeyOrder(keys, rows);
    return true;
}

void Recordset::Impl::loadStatic(const jetsql::Translation& tr)
{
    // Column `first` of the statement is the first of the set; with the key in front, 1.
    std::unique_ptr<lite::Statement> st;
    int first = 0;
    if (const QByteArray unordered = withoutKeyOrder(tr); !unordered.isEmpty()) {
        const TopLevel top = scanTopLevel(unordered);
        TryStatement probe;
        const QByteArray withKey =
            unordered.left(top.selectEnd) + ' ' + tr.keyOrderColumn.toUtf8() + ',' + unordered.mid(top.selectEnd);
        if (top.simple &&
            sqlite3_prepare_v2(c->handle(), withKey.constData(), static_cast<int>(withKey.size()), &probe.s, nullptr) ==
                SQLITE_OK &&
            probe.s) {
            st = std::make_unique<lite::Statement>(c->handle(), withKey, src());
            first = 1;
        }
    }
    if (!st)
        st = std::make_unique<lite::Statement>(c->handle(), tr.sql.toUtf8(), src());
    sqlite3_stmt* q = st->get();
    const int n = sqlite3_column_count(q) - first;
    cols.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Column& col = cols[static_cast<size_t>(i)];
        col.name = i < tr.resultNames.size() ? tr.resultNames[i] : QString::fromUtf8(sqlite3_column_name(q, i + first));
        if (const char* t = sqlite3_column_table_name(q, i + first))
            col.table = QString::fromUtf8(t);
        if (static_cast<size_t>(i) < tr.resultTypes.size() && tr.resultTypes[static_cast<size_t>(i)])
            col.declared = tr.resultTypes[static_cast<size_t>(i)];
        else if (const char* d = sqlite3_column_decltype(q, i + first))
            col.declared = schema::typeFromDeclared(QString::fromUtf8(d));
        if (col.declared)
            col.reported = *col.declared;
    }
    std::vector<bool> typeSeen(static_cast<size_t>(n), false);
    std::vector<qint64> order;
    cells::ColumnReader reader(static_cast<size_t>(n));
    while (st->step(src())) {
        if (first)
            order.push_back(sqlite3_column_int64(q, 0));
        std::vector<Value> r;
        r.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            Column& col = cols[static_cast<size_t>(i)];
            if (!col.declared && !typeSeen[static_cast<size_t>(i)] &&
                sqlite3_column_type(q, i + first) != SQLITE_NULL) {
                col.reported = cells::typeOfStored(q, i + first);
                typeSeen[static_cast<size_t>(i)] = true;
            }
            r.push_back(reader.read(q, i + first, static_cast<size_t>(i), col.declared));
        }
        rows.push_back(std::move(r));
        if (rows.size() % PausePoint::rows == 0)
            PausePoint::reached();
    }
    if (first)
        inKeyOrder(order, rows);
}

void Recordset::Impl::loadForward(const jetsql::Translation& tr)
{
    // Key order is not promised here: a one-table select that orders nothing is stepped as its
    // plan reads it, so nothing has to be held back to be sorted.
    const QByteArray unordered = withoutKeyOrder(tr);
    cursor = std::make_unique<lite::Statement>(c->handle(), unordered.isEmpty() ? tr.sql.toUtf8() : unordered, src());
    sqlite3_stmt* q = cursor->get();
    const int n = sqlite3_column_count(q);
    cols.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Column& col = cols[static_cast<size_t>(i)];
        col.name = i < tr.resultNames.size() ? tr.resultNames[i] : QString::fromUtf8(sqlite3_column_name(q, i));
        if (const char* t = sqlite3_column_table_name(q, i))
            col.table = QString::fromUtf8(t);
        if (static_cast<size_t>(i) < tr.resultTypes.size() && tr.resultTypes[static_cast<size_t>(i)])
            col.declared = tr.resultTypes[static_cast<size_t>(i)];
        else if (const char* d = sqlite3_column_decltype(q, i))
            col.declared = schema::typeFromDeclared(QString::fromUtf8(d));
        if (col.declared)
            col.reported = *col.declared;
    }
    stepForward();
    // A column of no declared type is reported by what its first row holds.
    if (cursor)
        for (int i = 0; i < n; ++i)
            if (!cols[static_cast<size_t>(i)].declared && sqlite3_column_type(q, i) != SQLITE_NULL)
                cols[static_cast<size_t>(i)].reported = cells::typeOfStored(q, i);
}

void Recordset::Impl::stepForward()
{
    if (!cursor->step(src()))
        cursor.reset(); // the read ends with the last row, not with the set
}

// The current row of a dynaset as things stand: the copy read at open while nothing has changed
// since, else the row read again by its key. fromFile asks the file whatever the turn, so that the
// row is as it is now.
const std::vector<Value>& Recordset::Impl::row(bool fromFile)
{
    if (deleted)
        fail::recordDeleted(src());
    if (!hasCurrent())
        fail::noCurrentRecord(src());
    const size_t i = static_cast<size_t>(pos);
    if (!keyed)
        return rows[i];
    const Connection::Stamp now = c->changeStamp(!looked);
    looked = true;
    const qint64 key = keys[i];
    // From the file: what was read stays good if, with the file asked now, nothing has changed
    // since (asking the file is cheaper than reading the row).
    const Connection::Stamp against = fromFile ? c->currentStamp() : now;
    if (currentValid && currentKey == key && currentStamp == against)
        return current;
    if (against == loadStamp && i < rows.size() && !rows[i].empty())
        return rows[i];
    lite::Statement& st = c->cached(fetchSql, src());
    sqlite3_bind_int64(st.get(), 1, key);
    if (!st.step(src())) {
        st.reset();
        currentValid = false;
        fail::recordDeleted(src());
    }
    current.clear();
    for (size_t k = 0; k < cols.size(); ++k)
        current.push_back(cells::read(st.get(), static_cast<int>(k), cols[k].declared));
    st.reset();
    currentKey = key;
    currentStamp = now;
    currentValid = true;
    return current;
}

Value Recordset::Impl::get(int ordinal)
{
    live();
    if (ordinal < 0 || ordinal >= static_cast<int>(cols.size()))
        fail::itemNotFound(QString::number(ordinal), fail::srcField);
    const size_t k = static_cast<size_t>(ordinal);
    if (forward()) {
        if (!cursor)
            fail::noCurrentRecord(src());
        return cells::read(cursor->get(), ordinal, cols[k].declared);
    }
    if (mode == Mode::Add) {
        if (pending[k])
            return *pending[k];
        if (cols[k].autoNumber)
            return Value(static_cast<qint32>(reserveAutoNumber()));
        return Value();
    }
    if (mode == Mode::Edit && pending[k])
        return *pending[k];
    return row()[k];
}

int Recordset::Impl::ordinalOf(const QString& name) const
{
    QString bare = name.trimmed();
    QString qualifier;
    const int dot = bare.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        qualifier = bare.left(dot);
        bare = bare.mid(dot + 1);
    }
    auto strip = [](QString s) {
        if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
            s = s.mid(1, s.size() - 2);
        return s;
    };
    bare = strip(bare);
    qualifier = strip(qualifier);
    int first = -1;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].name.compare(bare, Qt::CaseInsensitive) != 0)
            continue;
        if (qualifier.isEmpty() || cols[i].table.compare(qualifier, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
        if (first < 0)
            first = static_cast<int>(i);
    }
    return first;
}

void Recordset::Impl::leaveEdit()
{
    if (mode == Mode::Add) {
        pos = savedPos;
        deleted = savedDeleted;
    }
    mode = Mode::None;
    pending.clear();
    reserved.reset();
}

// The autonumber of a row being added, readable before the row is stored: taken from the
// table's counter at once, so that no other program can be given the same number meanwhile.
qint64 Recordset::Impl::reserveAutoNumber()
{
    if (reserved)
        return *reserved;
    sqlite3* db = c->handle();
    lite::Transaction tx(db, src());
    const QByteArray name = baseTable.toUtf8();
    qint64 seq = 0;
    bool hasSeq = false;
    {
        lite::Statement q(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1", src());
        sqlite3_bind_text(q.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (q.step(src())) {
            hasSeq = true;
            seq = sqlite3_column_int64(q.get(), 0);
        }
    }
    {
        lite::Statement q(db, "SELECT max(_rowid_) FROM " + lite::quoteIdentifier(baseTable), src());
        if (q.step(src()))
            seq = std::max(seq, static_cast<qint64>(sqlite3_column_int64(q.get(), 0)));
    }
    const qint64 next = seq + 1;
    {
        lite::Statement w(db,
                          hasSeq ? QByteArray("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1")
                                 : QByteArray("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"),
                          src());
        sqlite3_bind_text(w.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(w.get(), 2, next);
        w.step(src());
    }
    tx.commit();
    reserved = next;
    return next;
}

Recordset::Recordset(std::shared_ptr<Connection> connection, const QString& jetSql, RecordsetType type)
    : d(std::make_unique<Impl>())
{
    d->c = std::move(connection);
    d->type = type;
    d->jetSql = jetSql;
    d->live();
    d->load();
}

Recordset::~Recordset() = default;

bool Recordset::eof() const
{
    d->live();
    return d->atEof();
}

bool Recordset::bof() const
{
    d->live();
    return d->atBof();
}

void Recordset::moveFirst()
{
    d->live();
    d->needBackward();
    d->leaveEdit();
    if (d->count() == 0)
        fail::noCurrentRecord(src());
    d->pos = 0;
    d->deleted = false;
    d->touch();
}

void Recordset::moveLast()
{
    d->live();
    d->needBackward();
    d->leaveEdit();
    if (d->count() == 0)
        fail::noCurrentRecord(src());
    d->pos = d->count() - 1;
    d->deleted = false;
    d->touch();
}

void Recordset::moveNext()
{
    d->live();
    if (d->forward()) {
        if (d->atEof())
            fail::noCurrentRecord(src());
        ++d->passed;
        d->stepForward();
        return;
    }
    d->leaveEdit();
    if (d->deleted) {
        // The row after a deleted one already stands at its place.
        d->deleted = false;
        d->pos = std::min(d->pos, d->count());
    } else {
        if (d->atEof())
            fail::noCurrentRecord(src());
        ++d->pos;
    }
    d->touch();
}

void Recordset::movePrevious()
{
    d->live();
    d->needBackward();
    d->leaveEdit();
    if (d->deleted) {
        d->deleted = false;
        d->pos = std::min(d->pos, d->count()) - 1;
    } else {
        if (d->atBof())
            fail::noCurrentRecord(src());
        --d->pos;
    }
    d->touch();
}

void Recordset::move(int rows)
{
    d->live();
    d->needBackward();
    d->leaveEdit();
    int base = d->pos;
    if (d->deleted) {
        d->deleted = false;
        if (rows > 0)
            base = d->pos - 1;
    } else if (!d->hasCurrent()) {
        fail::noCurrentRecord(src());
    }
    const qint64 target = static_cast<qint64>(base) + rows;
    d->pos = static_cast<int>(std::clamp<qint64>(target, -1, d->count()));
    d->touch();
}

int Recordset::recordCount() const
{
    d->live();
    if (d->forward())
        return d->passed + d->count();
    return d->count();
}

int Recordset::absolutePosition() const
{
    d->live();
    if (d->forward())
        return d->hasCurrent() ? d->passed : -1;
    return d->hasCurrent() ? d->pos : -1;
}

void Recordset::setAbsolutePosition(int position)
{
    d->live();
    d->needBackward();
    if (position < 0 || position >= d->count())
        fail::invalidArgument(src());
    d->leaveEdit();
    d->pos = position;
    d->deleted = false;
    d->touch();
}

QByteArray Recordset::bookmark() const
{
    d->live();
    d->needBackward();
    if (!d->hasCurrent())
        fail::noCurrentRecord(src());
    QByteArray b(1, d->keyed ? 'K' : 'S');
    const qint64 v = d->keyed ? d->keys[static_cast<size_t>(d->pos)] : d->pos;
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
    return b;
}

void Recordset::setBookmark(const QByteArray& bookmark)
{
    d->live();
    d->needBackward();
    if (bookmark.size() != 1 + static_cast<int>(sizeof(qint64)) || bookmark[0] != (d->keyed ? 'K' : 'S'))
        fail::raise(3159, QStringLiteral("Недопустимая закладка."), src());
    qint64 v = 0;
    std::memcpy(&v, bookmark.constData() + 1, sizeof v);
    int target = -1;
    if (d->keyed) {
        for (size_t i = 0; i < d->keys.size(); ++i)
            if (d->keys[i] == v)
                target = static_cast<int>(i);
        if (target < 0)
            fail::recordDeleted(src());
    } else {
        if (v < 0 || v >= d->count())
            fail::raise(3159, QStringLiteral("Недопустимая закладка."), src());
        target = static_cast<int>(v);
    }
    d->leaveEdit();
    d->pos = target;
    d->deleted = false;
    d->touch();
}

void Recordset::requery()
{
    d->live();
    d->leaveEdit();
    d->load();
}

int Recordset::fieldCount() const
{
    d->live();
    return static_cast<int>(d->cols.size());
}

QString Recordset::fieldName(int ordinal) const
{
    d->live();
    if (ordinal < 0 || ordinal >= fieldCount())
        fail::itemNotFound(QString::number(ordinal), fail::srcField);
    return d->cols[static_cast<size_t>(ordinal)].name;
}

FieldType Recordset::fieldType(int ordinal) const
{
    d->live();
    if (ordinal < 0 || ordinal >= fieldCount())
        fail::itemNotFound(QString::number(ordinal), fail::srcField);
    return d->cols[static_cast<size_t>(ordinal)].reported;
}

int Recordset::fieldIndex(const QString& name) const
{
    d->live();
    return d->ordinalOf(name);
}

Value Recordset::value(int ordinal) const
{
    return d->get(ordinal);
}

Value Recordset::value(const QString& name) const
{
    d->live();
    const int i = d->ordinalOf(name);
    if (i < 0)
        fail::itemNotFound(name, fail::srcField);
    return d->get(i);
}

std::vector<std::vector<Value>> Recordset::getRows(int rows)
{
    d->live();
    d->leaveEdit();
    std::vector<std::vector<Value>> out;
    if (d->forward()) {
        while (static_cast<int>(out.size()) < rows && !d->atEof()) {
            std::vector<Value> r;
            for (int i = 0; i < fieldCount(); ++i)
                r.push_back(d->get(i));
            out.push_back(std::move(r));
            moveNext();
        }
        return out;
    }
    if (d->deleted) {
        d->deleted = false;
    }
    while (static_cast<int>(out.size()) < rows && d->pos >= 0 && d->pos < d->count()) {
        std::vector<Value> r;
        for (int i = 0; i < fieldCount(); ++i)
            r.push_back(d->get(i));
        out.push_back(std::move(r));
        ++d->pos;
        d->touch();
    }
    return out;
}

bool Recordset::changedSinceRead() const
{
    d->live();
    return d->c->currentStamp() != d->loadStamp;
}

bool Recordset::updatable() const
{
    d->live();
    return d->keyed && !d->c->readOnly();
}

void Recordset::edit()
{
    d->live();
    d->needUpdatable();
    d->leaveEdit();
    // The row as it is now: whatever a statement or another program wrote stays unless set here.
    d->row(true);
    d->mode = Impl::Mode::Edit;
    d->pending.assign(d->cols.size(), std::nullopt);
}

void Recordset::addNew()
{
    d->live();
    d->needUpdatable();
    d->leaveEdit();
    d->savedPos = d->pos;
    d->savedDeleted = d->deleted;
    d->mode = Impl::Mode::Add;
    d->pending.assign(d->cols.size(), std::nullopt);
}

void Recordset::setValue(int ordinal, const Value& v)
{
    d->live();
    if (ordinal < 0 || ordinal >= fieldCount())
        fail::itemNotFound(QString::number(ordinal), fail::srcField);
    if (d->mode == Impl::Mode::None)
        fail::notEditing(fail::srcField);
    const Impl::Column& col = d->cols[static_cast<size_t>(ordinal)];
    if (col.autoNumber)
        fail::fieldNotUpdatable(col.name);
    d->pending[static_cast<size_t>(ordinal)] = cells::forColumn(v, *col.declared, col.name);
}

void Recordset::setValue(const QString& name, const Value& v)
{
    d->live();
    const int i = d->ordinalOf(name);
    if (i < 0)
        fail::itemNotFound(name, fail::srcField);
    setValue(i, v);
}

void Recordset::update()
{
    d->live();
    if (d->mode == Impl::Mode::None)
        fail::notEditing(src());
    const schema::TableInfo* base = d->c->table(d->baseTable);
    if (!base)
        fail::itemNotFound(d->baseTable, src());
    std::vector<int> written; // columns of the base table, in the order of their values
    std::vector<Value> values;
    qint64 newRowid = 0;
    bool rowidChanged = false;
    for (size_t k = 0; k < d->cols.size(); ++k) {
        if (!d->pending[k])
            continue;
        // Two result columns may name one column; the later assignment wins, as it would in a form.
        const auto existing = std::find(written.begin(), written.end(), d->cols[k].baseIndex);
        if (existing != written.end()) {
            values[static_cast<size_t>(existing - written.begin())] = *d->pending[k];
        } else {
            written.push_back(d->cols[k].baseIndex);
            values.push_back(*d->pending[k]);
        }
        if (d->cols[k].rowidKey && !d->pending[k]->isNull()) {
            rowidChanged = true;
            newRowid = d->pending[k]->toLong();
        }
    }
    auto quotedNames = [&] {
        QByteArrayList names;
        for (int bi : written)
            names << lite::quoteIdentifier(base->columns[static_cast<size_t>(bi)].name);
        return names;
    };
    const QByteArray table = lite::quoteIdentifier(d->baseTable);
    sqlite3* db = d->c->handle();
    if (d->mode == Impl::Mode::Add) {
        QByteArrayList names = quotedNames();
        if (d->reserved) {
            const int key = base->rowidColumn;
            names.prepend(lite::quoteIdentifier(base->columns[static_cast<size_t>(key)].name));
            values.insert(values.begin(), Value(static_cast<qint32>(*d->reserved)));
        }
        QByteArray sql = "INSERT INTO " + table;
        if (names.isEmpty()) {
            sql += " DEFAULT VALUES";
        } else {
            QByteArrayList marks;
            for (int i = 1; i <= names.size(); ++i)
                marks << '?' + QByteArray::number(i);
            sql += " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ')';
        }
        lite::Statement& st = d->c->cached(sql, src());
        for (size_t i = 0; i < values.size(); ++i)
            cells::bind(st.get(), static_cast<int>(i) + 1, values[i]);
        st.step(src());
        st.reset();
        const qint64 key = d->reserved ? *d->reserved : sqlite3_last_insert_rowid(db);
        d->keys.push_back(key);
        d->rows.emplace_back();
        d->leaveEdit();
        return;
    }
    if (!written.empty()) {
        // A walk writes the same columns row after row: the statement text is made once.
        if (written != d->updateColumns || d->updateSql.isEmpty()) {
            const QByteArrayList names = quotedNames();
            QByteArrayList sets;
            for (int i = 0; i < names.size(); ++i)
                sets << names[i] + " = ?" + QByteArray::number(i + 1);
            d->updateSql = "UPDATE " + table + " SET " + sets.join(", ") + " WHERE _rowid_ = ?" +
                           QByteArray::number(names.size() + 1);
            d->updateColumns = written;
        }
        lite::Statement& st = d->c->cached(d->updateSql, src());
        for (size_t i = 0; i < values.size(); ++i)
            cells::bind(st.get(), static_cast<int>(i) + 1, values[i]);
        sqlite3_bind_int64(st.get(), static_cast<int>(values.size()) + 1, d->keys[static_cast<size_t>(d->pos)]);
        const Connection::Stamp before = d->c->changeStamp(false);
        st.step(src());
        st.reset();
        if (sqlite3_changes(db) == 0)
            fail::recordDeleted(src());
        if (rowidChanged)
            d->keys[static_cast<size_t>(d->pos)] = newRowid;
        // A walk that writes row after row (renumbering) would otherwise read every later row
        // again, as its own write makes the copy read at open look stale. When the copy was
        // current and this write changed exactly this one row (no trigger, foreign key action or
        // replaced row), the copy stays good for every other row; this row is read again.
        const Connection::Stamp after = d->c->changeStamp(false);
        if (before == d->loadStamp && !base->mayReplace && after.own == before.own + 1 &&
            after.process == before.process && after.file == before.file) {
            d->loadStamp = after;
            if (static_cast<size_t>(d->pos) < d->rows.size())
                d->rows[static_cast<size_t>(d->pos)].clear();
        }
    }
    d->currentValid = false;
    d->leaveEdit();
}

void Recordset::cancelUpdate()
{
    d->live();
    if (d->mode == Impl::Mode::None)
        fail::notEditing(src());
    d->leaveEdit();
}

void Recordset::deleteCurrent()
{
    d->live();
    d->needUpdatable();
    d->leaveEdit();
    if (!d->hasCurrent())
        fail::noCurrentRecord(src());
    const size_t i = static_cast<size_t>(d->pos);
    lite::Statement& st =
        d->c->cached("DELETE FROM " + lite::quoteIdentifier(d->baseTable) + " WHERE _rowid_ = ?1", src());
    sqlite3_bind_int64(st.get(), 1, d->keys[i]);
    st.step(src());
    st.reset();
    if (sqlite3_changes(d->c->handle()) == 0)
        fail::recordDeleted(src());
    d->keys.erase(d->keys.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < d->rows.size())
        d->rows.erase(d->rows.begin() + static_cast<std::ptrdiff_t>(i));
    d->currentValid = false;
    d->deleted = true;
}

void Recordset::close()
{
    if (d->closed)
        return;
    d->closed = true;
    d->cursor.reset();
    d->rows.clear();
    d->keys.clear();
    d->current.clear();
    d->c.reset();
}

} // namespace db
