/*
 * Creates the set of four database files the system works with and can fill it with a
 * demonstration test. createSystemFiles checks that nothing is in the way, builds the workgroup
 * and then the three table files, and removes them all again if a step fails. fillDemoBank expects
 * those files to exist: it logs in, writes the test, its users and their attempts into the main
 * file, and then writes the recorded answers into the answers file. Ids returned by each insert
 * are carried forward in local variables, so parent rows have to be added before the rows that
 * refer to them.
 */
#include "platform/db/systemfiles.h"

#include "platform/db/cells.h"
#include "platform/db/connection.h"
#include "platform/db/engineinternals.h"
#include "platform/db/errors.h"
#include "platform/db/schema.h"
#include "platform/db/workgroup.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace db
{

namespace
{

const QString russianLocale = QStringLiteral(";LANGID=0x0419;CP=1251;COUNTRY=0");

// Both the check for existing files and the cleanup after a failure walk this list, so a file that
// is created but not listed here would be neither checked for nor removed.
QStringList allPaths(const SystemFiles& f)
{
    return {f.main, f.answers, f.pictures, f.workgroup};
}

void createDatabase(const QString& path, const std::vector<schema::Table>& tables)
{
    Connection::Options o;
    o.create = true;
    o.user = ownerAccount;
    o.locale = russianLocale;
    auto c = Connection::open(path, o);
    sqlite3* db = c->handle();
    // One transaction covers the whole schema, so the file ends up with all of its tables or none
    // of them.
    lite::Transaction tx(db, fail::srcEngine);
    for (const schema::Table& t : tables)
        for (const QByteArray& sql : schema::createStatements(t))
            lite::exec(db, sql.constData(), fail::srcEngine);
    // The commit has to come before the close. It marks tx as done, and its destructor, which runs
    // after the connection is closed, then makes no call on the handle.
    tx.commit();
    c->close(); // the last connection to close removes the -wal and -shm files
}

} // namespace

// Builds paths without touching the disk. The initialisers are positional and must follow the
// member order of SystemFiles.
SystemFiles systemFilesIn(const QString& dir)
{
    const QDir d(dir);
    return SystemFiles{d.filePath(QStringLiteral("ZEDO32.MDB")), d.filePath(QStringLiteral("OTVETI.MDB")),
                       d.filePath(QStringLiteral("VOPRPICI.MDB")), d.filePath(QStringLiteral("ZELMAR32.MDW"))};
}

SystemFiles createSystemFiles(const QString& dir, const QString& ownerPassword)
{
    const SystemFiles f = systemFilesIn(dir);
    // The side files count as well. SQLite could take a leftover -wal or -journal for part of the
    // new database, and the cleanup below may delete by name just because none of these names
    // existed before.
    for (const QString& p : allPaths(f))
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (QFileInfo::exists(p + QString::fromLatin1(suffix)))
                fail::databaseExists(p + QString::fromLatin1(suffix), fail::srcEngine);
    // mkpath also succeeds when the directory is already there. A directory made here stays behind
    // after a later failure, since the cleanup removes files alone.
    if (!QDir().mkpath(dir))
        fail::raise(3044, QStringLiteral("'%1' не является допустимым путем.").arg(dir), fail::srcEngine);
    try {
        workgroup::create(f.workgroup, ownerAccount, ownerPassword);
        createDatabase(f.main, schema::mainTables());
        createDatabase(f.answers, schema::answerTables());
        createDatabase(f.pictures, schema::pictureTables());
    } catch (...) {
        // Only what this call made: every file was checked to be absent above.
        for (const QString& p : allPaths(f))
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(p + QString::fromLatin1(suffix));
        throw;
    }
    // Done last, so that a failed creation leaves no login remembered for a workgroup file that
    // has been deleted.
    EngineInternals::rememberLogin(f.workgroup, ownerAccount, ownerPassword);
    return f;
}

namespace
{

// Adds rows through plain parameterised statements, so that the demonstration bank depends on
// nothing but the tables themselves.
class Filler
{
  public:
    explicit Filler(const QString& path)
    {
        Connection::Options o;
        o.user = ownerAccount;
        c_ = Connection::open(path, o);
    }
    ~Filler()
    {
        if (c_)
            c_->close();
    }
    sqlite3* db() const { return c_->handle(); }

    // Columns and values are paired by position and must be equal in number. The result is the
    // rowid of the new row, which is the row's id where the table's key is an INTEGER PRIMARY KEY;
    // callers pass it on as a foreign key.
    qint32 add(const QString& table, const QStringList& columns, const std::vector<Value>& values)
    {
        QByteArrayList names, marks;
        for (int i = 0; i < columns.size(); ++i) {
            names << lite::quoteIdentifier(columns[i]);
            marks << '?' + QByteArray::number(i + 1);
        }
        const QByteArray sql = "INSERT INTO " + lite::quoteIdentifier(table) + " (" + names.join(", ") + ") VALUES (" +
                               marks.join(", ") + ')';
        lite::Statement& st = c_->cached(sql, fail::srcEngine);
        // Parameters are numbered from 1 and the vector from 0, hence the shift: values[0] goes to
        // ?1.
        for (size_t i = 0; i < values.size(); ++i)
            cells::bind(st.get(), static_cast<int>(i) + 1, values[i]);
        // A plain INSERT yields no rows, so a single step completes it.
        st.step(fail::srcEngine);
        // SQLite refuses to bind to a statement that was stepped and not reset, and cached may
        // return this one again for the same text.
        st.reset();
        return static_cast<qint32>(sqlite3_last_insert_rowid(c_->handle()));
    }

  private:
    std::shared_ptr<Connection> c_;
};

Value day(int y, int m, int d)
{
    return Value::date(QDate(y, m, d));
}

// A time of day is stored as a date value on the zero day, so durations such as the 20 minutes of
// the test use the same column type as dates.
Value clock(int h, int m, int s = 0)
{
    return Value::date(Value::zeroDay(), QTime(h, m, s));
}

// The literals are read as Latin-1, so this suits ASCII column names and not the Cyrillic texts,
// which go through Value.
QStringList names(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* n : l)
        out << QString::fromLatin1(n);
    return out;
}

// The vectors count from 0 while alnum and sonum count from 1, so items[0] is the answer with
// alnum 1.
struct Question {
    qint32 id = 0;
    std::vector<qint32> items;  // alotvetid by alnum
    std::vector<qint32> rights; // sootvetid by sonum
};

} // namespace

// Existing rows are not looked for, so this is meant for a freshly created set of files.
void fillDemoBank(const SystemFiles& files, const QString& ownerPassword)
{
    // Has to precede the first Filler, which names the owner account but supplies no password.
    EngineInternals::login(files.workgroup, ownerAccount, ownerPassword);

    Filler m(files.main);
    // Declared after m, so on an exception it is destroyed first and rolls back while the
    // connection is still open.
    lite::Transaction tx(m.db(), fail::srcEngine);

    const qint32 disc = m.add(QStringLiteral("disciplini"), names({"disciplina"}), {Value("Информатика")});
    m.add(QStringLiteral("disciplini"), names({"disciplina"}), {Value("Математика")});

    const QStringList scenCols =
        names({"scenario",      "scencomment",    "porvoprosov",   "timescen",      "criteria3",     "criteria4",
               "criteria5",     "criteriazachet", "datesozd",      "naprav",        "indik",         "tipcon",
               "numvop",        "numproc",        "tipnum",        "limscen",       "limvopr",       "msgcaption",
               "msgzagolovok1", "msgzagolovok2",  "msgzagolovok3", "msgzagolovok4", "msgzagolovok5", "msgraiting1",
               "msgraiting2",   "msgraiting3",    "msgraiting4",   "msgraiting5",   "disciplinaid",  "scenauthor",
               "prevent2"});
    // The 31 values follow scenCols by position, so a column added in the middle needs its value
    // at the same place. numvop, the thirteenth, gets 5, the number of questions added below. The
    // criteria 50, 70 and 90 agree with the marks recorded later: 4 right of 5 is 80 percent,
    // which lies between 70 and 90 and carries mark 4.
    const qint32 scen = m.add(QStringLiteral("scenarii"), scenCols,
                              {Value("Основы информатики"),
                               Value("Демонстрационный тест: по вопросу каждого типа ответа."),
                               Value(0),
                               clock(0, 20),
                               Value(50),
                               Value(70),
                               Value(90),
                               Value(60),
                               day(2024, 9, 2),
                               Value(true),
                               Value(true),
                               Value(0),
                               Value(5),
                               Value(100),
                               Value(0),
                               Value(true),
                               Value(false),
                               Value("Ваш уровень:"),
                               Value("Начальный"),
                               Value("Ниже среднего"),
                               Value("Средний"),
                               Value("Достаточный"),
                               Value("Высокий"),
                               Value("Повторите материал с самого начала."),
                               Value("Повторите основные понятия."),
                               Value("Материал усвоен в основном."),
                               Value("Материал усвоен хорошо."),
                               Value("Материал усвоен отлично."),
                               Value(disc),
                               Value("Иванов И. И."),
                               Value(false)});
    // Names fewer columns, leaving the rest to the table's defaults. No questions are attached to
    // this one; all of those below belong to scen.
    m.add(QStringLiteral("scenarii"),
          names({"scenario", "scencomment", "porvoprosov", "timescen", "datesozd", "tipcon", "numvop", "numproc",
                 "tipnum", "disciplinaid", "scenauthor"}),
          {Value("Системы счисления"), Value(""), Value(1), clock(0, 10), day(2024, 9, 9), Value(1), Value(3),
           Value(100), Value(0), Value(disc), Value("Петрова А. С.")});

    const QStringList voprCols = names({"vopros", "tipotvet", "heightvopr", "timevopr", "numvopr", "pometka",
                                        "scenarioid", "tipvopros", "linkvopros"});
    auto question = [&](const char* text, int type, int number, bool marked) {
        Question q;
        q.id = m.add(QStringLiteral("voprosi"), voprCols,
                     {Value(text), Value(type), Value(1), clock(0, 1), Value(number), Value(marked), Value(scen),
                      Value(0), Value("")});
        return q;
    };
    // Numbering restarts at 1 on each call, so a question's answers have to be added in one call
    // for alnum to stay unique within it.
    auto items = [&](Question& q, std::initializer_list<const char*> texts) {
        int n = 0;
        for (const char* t : texts)
            q.items.push_back(m.add(QStringLiteral("alotveti"), names({"alotvet", "voprosid", "alnum"}),
                                    {Value(t), Value(q.id), Value(++n)}));
    };
    const QStringList keyCols = names({"voprosid", "alotvetid", "sootvetid", "blok", "pravilnost", "pornomer"});
    auto key = [&](const Question& q, qint32 alotvetid, qint32 sootvetid, int blok, bool right, const Value& pornomer) {
        m.add(QStringLiteral("vopr_alotveti"), keyCols,
              {Value(q.id), Value(alotvetid), Value(sootvetid), Value(blok), Value(right), pornomer});
    };

    // The matching question comes first: its right-hand items give the placeholder sootvetid
    // that the key rows of the other answer types carry.
    Question q4 = question("Установите соответствие между единицами измерения информации.", 4, 4, false);
    items(q4, {"1 байт", "1 килобайт", "1 мегабайт"});
    int sonum = 0;
    // Four right-hand items face three left-hand ones, so the last, "1000 байт", has no partner.
    for (const char* t : {"8 бит", "1024 байта", "1024 килобайта", "1000 байт"})
        q4.rights.push_back(m.add(QStringLiteral("sootveti"), names({"sootvet", "voprosid", "sonum"}),
                                  {Value(t), Value(q4.id), Value(++sonum)}));
    const qint32 placeholder = q4.rights.front();
    for (int i = 0; i < 3; ++i)
        key(q4, q4.items[static_cast<size_t>(i)], q4.rights[static_cast<size_t>(i)], 1, true, Value());
    // Lists all four right-hand items against the first left-hand one as not right, which brings
    // the unmatched item into the key table too. The pair of the first item with "8 бит" therefore
    // occurs twice, and pravilnost tells the two rows apart.
    for (const qint32 r : q4.rights)
        key(q4, q4.items.front(), r, 1, false, Value());

    Question q1 = question("Какое устройство служит для ввода текста?", 1, 1, true);
    items(q1, {"Клавиатура", "Монитор", "Принтер"});
    for (size_t i = 0; i < q1.items.size(); ++i)
        key(q1, q1.items[i], placeholder, 1, i == 0, Value(0));

    Question q2 = question("Какие из этих устройств являются устройствами вывода?", 2, 2, false);
    items(q2, {"Монитор", "Принтер", "Сканер", "Мышь"});
    for (size_t i = 0; i < q2.items.size(); ++i)
        key(q2, q2.items[i], placeholder, 1, i < 2, Value(0));

    Question q3 = question("Как называется наименьшая единица информации?", 3, 3, false);
    items(q3, {"бит", "bit"});
    // Both spellings are accepted answers. Each gets its own blok, 1 and 2, whereas the other
    // questions keep all their rows in blok 1.
    for (size_t i = 0; i < q3.items.size(); ++i)
        key(q3, q3.items[i], placeholder, static_cast<int>(i) + 1, true, Value());

    Question q5 = question("Расположите единицы измерения в порядке возрастания.", 5, 5, true);
    items(q5, {"Килобайт", "Байт", "Гигабайт", "Мегабайт"});
    // One row per item marked not right, with pornomer fixed at 1; the rows that give the true
    // order follow separately.
    for (const qint32 id : q5.items)
        key(q5, id, placeholder, 1, false, Value(1));
    // Traced through items: 2 is "Байт", 1 "Килобайт", 4 "Мегабайт" and 3 "Гигабайт", which is the
    // ascending order. The loop takes one off each number to index items and stores the position,
    // from 1, as pornomer.
    const int order[] = {2, 1, 4, 3}; // alnum of the item at positions 1..4
    for (int p = 0; p < 4; ++p)
        key(q5, q5.items[static_cast<size_t>(order[p] - 1)], placeholder, 1, true, Value(p + 1));

    const qint32 g1 = m.add(QStringLiteral("groupi"), names({"groupname"}), {Value("ИВТ-11")});
    const qint32 g2 = m.add(QStringLiteral("groupi"), names({"groupname"}), {Value("ИВТ-12")});
    const QStringList polsCols = names({"groupid", "family", "name", "otche", "parol"});
    const qint32 u1 = m.add(QStringLiteral("polsovateli"), polsCols,
                            {Value(g1), Value("Алексеев"), Value("Андрей"), Value("Петрович"), Value("1111")});
    const qint32 u2 = m.add(QStringLiteral("polsovateli"), polsCols,
                            {Value(g1), Value("Борисова"), Value("Елена"), Value("Викторовна"), Value("2222")});
    const qint32 u3 = m.add(QStringLiteral("polsovateli"), polsCols,
                            {Value(g1), Value("Ёлкин"), Value("Сергей"), Value(""), Value("3333")});
    const qint32 u4 = m.add(QStringLiteral("polsovateli"), polsCols,
                            {Value(g2), Value("Васильев"), Value("Олег"), Value("Игоревич"), Value("4444")});

    const QStringList pravaCols = names({"groupid", "scenarioid", "date1", "date2"});
    m.add(QStringLiteral("prava_scen"), pravaCols, {Value(g1), Value(scen), day(2024, 9, 1), day(2030, 6, 30)});
    m.add(QStringLiteral("prava_scen"), pravaCols, {Value(g2), Value(scen), day(1997, 12, 12), day(1997, 12, 12)});

    // The numbers 0 to 3 are the values that Attempt::status puts into oprosi.prerivan below; 3 is
    // not used by any of the sample attempts.
    const QStringList prerCols = names({"prerivan", "text"});
    m.add(QStringLiteral("prertext"), prerCols, {Value(0), Value("Тестирование не завершено")});
    m.add(QStringLiteral("prertext"), prerCols, {Value(1), Value("Тестирование завершено")});
    m.add(QStringLiteral("prertext"), prerCols, {Value(2), Value("Прервано по времени")});
    m.add(QStringLiteral("prertext"), prerCols, {Value(3), Value("Прервано преподавателем")});

    const QStringList oprosCols =
        names({"polsovatelid", "scenarioid", "datebegin", "timebegin", "timeend", "nvopr", "npravil", "procent",
               "ocenka", "zachet", "scentipcon", "prerivan", "ncomputer"});
    // al, text and itog run in parallel, with one entry per answered question in the order 1 to 5.
    // The length of itog decides how many are written, so the other two must be at least as long.
    struct Attempt {
        qint32 user;
        QDate day;
        QTime begin, end;
        int right, mark, status;
        const char* station;
        // Recorded answers for questions 1..5: all nine positions, the typed text, the result.
        std::vector<std::array<int, 9>> al;
        std::vector<const char*> text;
        std::vector<int> itog;
    };
    using A = std::array<int, 9>;
    const A none{};
    // The figures have to agree with the key rows above. For question 2, {1, 1} marks the first
    // two items and is right, while {1, 0, 1} marks the first and third and is wrong. For question
    // 5, {2, 1, 4, 3} equals order and scores 1, and {2, 1, 3, 4} scores 0. In a finished attempt,
    // right is the sum of itog: 1 + 1 + 1 + 1 + 0 = 4 for the first one.
    const std::vector<Attempt> attempts{
        {u1,
         QDate(2024, 9, 16),
         QTime(10, 5),
         QTime(10, 17, 30),
         4,
         4,
         1,
         "КЛАСС1-01",
         {A{1}, A{1, 1}, none, A{1, 2, 3}, A{2, 1, 3, 4}},
         {nullptr, nullptr, "бит", nullptr, nullptr},
         {1, 1, 1, 1, 0}},
        {u2,
         QDate(2024, 9, 16),
         QTime(10, 6),
         QTime(10, 20),
         1,
         2,
         2,
         "КЛАСС1-02",
         {A{0, 1}, A{1, 0, 1}, none, A{1, 2, 3}, A{1, 2, 3, 4}},
         {nullptr, nullptr, "байт", nullptr, nullptr},
         {0, 0, 0, 1, 0}},
        {u4,
         QDate(2024, 9, 17),
         QTime(9, 30, 15),
         QTime(9, 41),
         5,
         5,
         1,
         "КЛАСС2-07",
         {A{1}, A{1, 1}, none, A{1, 2, 3}, A{2, 1, 4, 3}},
         {nullptr, nullptr, "бит", nullptr, nullptr},
         {1, 1, 1, 1, 1}},
        {u3,
         QDate(2024, 9, 18),
         QTime(11, 0),
         QTime(),
         0,
         0,
         0,
         "КЛАСС1-03",
         {A{1}, A{1, 1}},
         {nullptr, nullptr},
         {1, 1}},
    };
    // Listed by question number, to match the index into itog. The ids cannot be counted up from
    // q1, because question 4 was inserted first.
    const qint32 questionIds[] = {q1.id, q2.id, q3.id, q4.id, q5.id};

    struct Recorded {
        qint32 oprosid;
        const Attempt* a;
    };
    std::vector<Recorded> recorded;
    // The reference is essential: recorded keeps the address of each element, which stays valid
    // because attempts is const and outlives it.
    for (const Attempt& a : attempts) {
        // An attempt still in progress has no end time or result yet, so those columns are written
        // as NULL, not 0. It also keeps the invalid QTime() of such an attempt away from clock, as
        // its hour() would be -1.
        const bool running = a.status == 0;
        const qint32 id = m.add(
            QStringLiteral("oprosi"), oprosCols,
            {Value(a.user), Value(scen), Value::date(a.day), clock(a.begin.hour(), a.begin.minute(), a.begin.second()),
             running ? Value() : clock(a.end.hour(), a.end.minute(), a.end.second()), Value(5),
             running ? Value() : Value(a.right), running ? Value() : Value(a.right * 100.0 / 5),
             running ? Value() : Value(a.mark), Value(""), Value(0), Value(a.status), Value(a.station)});
        recorded.push_back({id, &a});
    }
    // Commits the main file before the other one is opened, so the oprosid and voprosid values
    // written there refer to rows that are already stored. SQLite's foreign keys do not reach
    // across separate files and could not check this.
    tx.commit();

    Filler ans(files.answers);
    lite::Transaction atx(ans.db(), fail::srcEngine);
    QStringList otvetCols = names({"oprosid", "voprosid"});
    for (int k = 1; k <= 9; ++k)
        otvetCols << QStringLiteral("al%1").arg(k);
    otvetCols << QStringLiteral("textotvet") << QStringLiteral("itog");
    for (const Recorded& r : recorded) {
        // The attempt in progress has two entries and gets two rows; the finished ones get five
        // each, 17 rows in all.
        for (size_t q = 0; q < r.a->itog.size(); ++q) {
            // The values have to follow otvetCols: two ids, nine al numbers, the text and the
            // result, 13 in total.
            std::vector<Value> v{Value(r.oprosid), Value(questionIds[q])};
            for (const int x : r.a->al[q])
                v.push_back(Value(x));
            // A null pointer marks a question without typed text and is stored as NULL; the check
            // comes first so that no string is built from it.
            v.push_back(r.a->text[q] ? Value(r.a->text[q]) : Value());
            v.push_back(Value(r.a->itog[q]));
            ans.add(QStringLiteral("otveti"), otvetCols, v);
        }
    }
    atx.commit();
}

} // namespace db
