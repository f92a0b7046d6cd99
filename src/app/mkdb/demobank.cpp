/*
 * Fills an empty pair of databases, main and answers, with a small linked set of rows inside one
 * transaction. Each add function writes one area through Rows helpers and leaves the ids it was
 * given in a shared Made, which later areas read. The order of calls in fillDemoBank therefore
 * matters: the test must exist before its questions, and the questions, examinees and groups
 * before the access rows and attempts that name them. A failure on the way leaves the commit
 * unreached. The only rows that go to the answers database are the recorded answers in otveti.
 */
#include "app/mkdb/demobank.h"

#include "platform/db/engine.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QTime>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

namespace demobank
{

namespace
{

// Adds rows to one table through a dynaset, and reads back the autonumber a row was given.
class Rows
{
  public:
    // Opens the whole table once and keeps it open for the life of the object, so the database
    // must outlive it. Without a key the table is treated as one whose row ids nobody needs.
    Rows(db::Database& database, const QString& table, const QString& key = {})
        : database_(database), table_(table), key_(key),
          rs_(database.openRecordset(QStringLiteral("select * from ") + table))
    {
    }

    // Pairs columns and values by position, so values must be at least as long as columns; the
    // index is not checked. Returns the new row's id, or 0 for a table opened without a key.
    qint32 add(const QStringList& columns, const std::vector<db::Value>& values)
    {
        rs_->addNew();
        for (qsizetype i = 0; i < columns.size(); ++i)
            rs_->setValue(columns[i], values[static_cast<size_t>(i)]);
        rs_->update();
        // The link and text tables (vopr_alotveti, prava_scen, prertext, otveti) take this way
        // out.
        if (key_.isEmpty())
            return 0;
        // The highest number in the table is taken as the new row's. That holds while autonumbers
        // only grow and nothing else adds rows in between, and the row must be saved by update()
        // first or the query would miss it.
        auto last = database_.openRecordset(QStringLiteral("select max(%1) as id from %2").arg(key_, table_),
                                            db::RecordsetType::Snapshot);
        return last->value(0).toLong();
    }

  private:
    db::Database& database_;
    QString table_;
    QString key_;
    // Declared last, so it is destroyed first, while the other members still exist.
    std::unique_ptr<db::Recordset> rs_;
};

db::Value day(int y, int m, int d)
{
    return db::Value::date(QDate(y, m, d));
}

// A time of day stored as a date value on the engine's zero day. Time limits use the same form:
// clock(0, 20) is twenty minutes.
db::Value clock(int h, int m, int s = 0)
{
    return db::Value::date(db::Value::zeroDay(), QTime(h, m, s));
}

// Latin-1 is enough because the column names passed here are plain ASCII; Russian text goes into
// db::Value instead.
QStringList names(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* n : l)
        out << QString::fromLatin1(n);
    return out;
}

// What one area of the bank made that a later one refers to.
struct Made {
    // The ids stay 0 until the function that makes them has run; reading one too early would link
    // rows to a record that does not exist.
    qint32 discipline = 0;
    qint32 test = 0;                   // the test with the questions
    std::array<qint32, 5> questions{}; // voprosid by question number 1..5
    std::vector<qint32> users;         // polsovatelid in the order added
    qint32 group1 = 0;
    qint32 group2 = 0;
};

void addDisciplinesAndTests(db::Database& m, Made& made)
{
    // The first discipline's id is kept because both tests hang on it; the second discipline stays
    // without tests.
    Rows disciplines(m, QStringLiteral("disciplini"), QStringLiteral("disciplinaid"));
    made.discipline = disciplines.add(names({"disciplina"}), {db::Value("Информатика")});
    disciplines.add(names({"disciplina"}), {db::Value("Математика")});

    Rows tests(m, QStringLiteral("scenarii"), QStringLiteral("scenarioid"));
    // The names and the values form two parallel lists of 31 entries. A column added to one needs
    // its value at the same place in the other, or all that follow shift by one.
    made.test = tests.add(
        names({"scenario",      "scencomment",    "porvoprosov",   "timescen",      "criteria3",     "criteria4",
               "criteria5",     "criteriazachet", "datesozd",      "naprav",        "indik",         "tipcon",
               "numvop",        "numproc",        "tipnum",        "limscen",       "limvopr",       "msgcaption",
               "msgzagolovok1", "msgzagolovok2",  "msgzagolovok3", "msgzagolovok4", "msgzagolovok5", "msgraiting1",
               "msgraiting2",   "msgraiting3",    "msgraiting4",   "msgraiting5",   "disciplinaid",  "scenauthor",
               "prevent2"}),
        {db::Value("Основы информатики"),
         db::Value("Демонстрационный тест: по вопросу каждого типа ответа."),
         db::Value(0),
         clock(0, 20),
         db::Value(50),
         db::Value(70),
         db::Value(90),
         db::Value(60),
         day(2024, 9, 2),
         db::Value(true),
         db::Value(true),
         db::Value(0),
         db::Value(5),
         db::Value(100),
         db::Value(0),
         db::Value(true),
         db::Value(false),
         db::Value("Ваш уровень:"),
         db::Value("Начальный"),
         db::Value("Ниже среднего"),
         db::Value("Средний"),
         db::Value("Достаточный"),
         db::Value("Высокий"),
         db::Value("Повторите материал с самого начала."),
         db::Value("Повторите основные понятия."),
         db::Value("Материал усвоен в основном."),
         db::Value("Материал усвоен хорошо."),
         db::Value("Материал усвоен отлично."),
         db::Value(made.discipline),
         db::Value("Иванов И. И."),
         db::Value(false)});
    // Sets only 11 columns and leaves the rest to the table's defaults. The id is not kept, since
    // the questions, access rows and attempts made here all belong to the first test.
    tests.add(names({"scenario", "scencomment", "porvoprosov", "timescen", "datesozd", "tipcon", "numvop", "numproc",
                     "tipnum", "disciplinaid", "scenauthor"}),
              {db::Value("Системы счисления"), db::Value(""), db::Value(1), clock(0, 10), day(2024, 9, 9), db::Value(1),
               db::Value(3), db::Value(100), db::Value(0), db::Value(made.discipline), db::Value("Петрова А. С.")});
}

// One question of each answer type with its items and its key rows.
void addQuestions(db::Database& m, Made& made)
{
    Rows questions(m, QStringLiteral("voprosi"), QStringLiteral("voprosid"));
    Rows items(m, QStringLiteral("alotveti"), QStringLiteral("alotvetid"));
    Rows rights(m, QStringLiteral("sootveti"), QStringLiteral("sootvetid"));
    Rows keys(m, QStringLiteral("vopr_alotveti"));

    // The number must lie in 1..5: it is stored as numvopr and, less one, picks the slot in
    // made.questions. The questions are created out of order (4, 1, 2, 3, 5), yet addAttempts can
    // still go through the slots by number.
    auto question = [&](const char* text, int type, int number, bool marked) {
        const qint32 id = questions.add(names({"vopros", "tipotvet", "heightvopr", "timevopr", "numvopr", "pometka",
                                               "scenarioid", "tipvopros", "linkvopros"}),
                                        {db::Value(text), db::Value(type), db::Value(1), clock(0, 1), db::Value(number),
                                         db::Value(marked), db::Value(made.test), db::Value(0), db::Value("")});
        made.questions[static_cast<size_t>(number - 1)] = id;
        return id;
    };
    // Numbers the items from 1 in the order given and returns their ids in that order, so the item
    // with alnum 3 is at index 2.
    auto itemsOf = [&](qint32 q, std::initializer_list<const char*> texts) {
        std::vector<qint32> ids; // alotvetid by alnum
        int n = 0;
        for (const char* t : texts)
            ids.push_back(
                items.add(names({"alotvet", "voprosid", "alnum"}), {db::Value(t), db::Value(q), db::Value(++n)}));
        return ids;
    };
    // The position is passed as a db::Value and not as an int, so that questions 3 and 4 can leave
    // it null while the others store a number.
    auto key = [&](qint32 q, qint32 alotvetid, qint32 sootvetid, int blok, bool right, const db::Value& pornomer) {
        keys.add(
            names({"voprosid", "alotvetid", "sootvetid", "blok", "pravilnost", "pornomer"}),
            {db::Value(q), db::Value(alotvetid), db::Value(sootvetid), db::Value(blok), db::Value(right), pornomer});
    };

    // The matching question comes first: its right-hand items give the placeholder sootvetid
    // that the key rows of the other answer types carry.
    const qint32 q4 = question("Установите соответствие между единицами измерения информации.", 4, 4, false);
    const auto q4items = itemsOf(q4, {"1 байт", "1 килобайт", "1 мегабайт"});
    std::vector<qint32> q4rights; // sootvetid by sonum
    int sonum = 0;
    // Four right-hand items stand against three left-hand ones; the last, with its 1000 bytes, is
    // a decoy without a partner.
    for (const char* t : {"8 бит", "1024 байта", "1024 килобайта", "1000 байт"})
        q4rights.push_back(
            rights.add(names({"sootvet", "voprosid", "sonum"}), {db::Value(t), db::Value(q4), db::Value(++sonum)}));
    const qint32 placeholder = q4rights.front();
    // The true rows join items of equal index, 1-1, 2-2 and 3-3, which works only while both lists
    // above are written in matching order.
    for (size_t i = 0; i < 3; ++i)
        key(q4, q4items[i], q4rights[i], 1, true, db::Value());
    // The false rows list all four right-hand items against the first left-hand one, which is how
    // the decoy gets into the table at all. The first pair thus occurs twice, and only pravilnost
    // tells the two rows apart.
    for (const qint32 r : q4rights)
        key(q4, q4items.front(), r, 1, false, db::Value());

    const qint32 q1 = question("Какое устройство служит для ввода текста?", 1, 1, true);
    const auto q1items = itemsOf(q1, {"Клавиатура", "Монитор", "Принтер"});
    // Single choice: just the first item is marked right, so the right answer must stay first in
    // the list above.
    for (size_t i = 0; i < q1items.size(); ++i)
        key(q1, q1items[i], placeholder, 1, i == 0, db::Value(0));

    const qint32 q2 = question("Какие из этих устройств являются устройствами вывода?", 2, 2, false);
    const auto q2items = itemsOf(q2, {"Монитор", "Принтер", "Сканер", "Мышь"});
    // Multiple choice: the first two items are right, the other two wrong.
    for (size_t i = 0; i < q2items.size(); ++i)
        key(q2, q2items[i], placeholder, 1, i < 2, db::Value(0));

    const qint32 q3 = question("Как называется наименьшая единица информации?", 3, 3, false);
    const auto q3items = itemsOf(q3, {"бит", "bit"});
    // Accepted spellings of a typed answer. Each is a right row with a blok of its own: the
    // Russian one gets 1, the Latin one 2.
    for (size_t i = 0; i < q3items.size(); ++i)
        key(q3, q3items[i], placeholder, static_cast<int>(i) + 1, true, db::Value());

    const qint32 q5 = question("Расположите единицы измерения в порядке возрастания.", 5, 5, true);
    const auto q5items = itemsOf(q5, {"Килобайт", "Байт", "Гигабайт", "Мегабайт"});
    // The ordering question has two sets of rows. These false ones name each item once, all with
    // position 1; the true ones below carry the real positions.
    for (const qint32 id : q5items)
        key(q5, id, placeholder, 1, false, db::Value(1));
    // Position 1 holds item 2 (byte), then item 1 (kilobyte), item 4 (megabyte) and item 3
    // (gigabyte), which gives the ascending order. Changing the item texts means changing this
    // array too.
    const int order[] = {2, 1, 4, 3}; // alnum of the item at positions 1..4
    for (int p = 0; p < 4; ++p)
        key(q5, q5items[static_cast<size_t>(order[p] - 1)], placeholder, 1, true, db::Value(p + 1));
}

void addGroupsAndUsers(db::Database& m, Made& made)
{
    Rows groups(m, QStringLiteral("groupi"), QStringLiteral("groupid"));
    made.group1 = groups.add(names({"groupname"}), {db::Value("ИВТ-11")});
    made.group2 = groups.add(names({"groupname"}), {db::Value("ИВТ-12")});

    Rows users(m, QStringLiteral("polsovateli"), QStringLiteral("polsovatelid"));
    // The order of the additions below is fixed by addAttempts, which picks examinees by index: 0
    // to 2 are in the first group, 3 is in the second.
    const QStringList columns = names({"groupid", "family", "name", "otche", "parol"});
    made.users.push_back(users.add(columns, {db::Value(made.group1), db::Value("Алексеев"), db::Value("Андрей"),
                                             db::Value("Петрович"), db::Value("1111")}));
    made.users.push_back(users.add(columns, {db::Value(made.group1), db::Value("Борисова"), db::Value("Елена"),
                                             db::Value("Викторовна"), db::Value("2222")}));
    made.users.push_back(users.add(
        columns, {db::Value(made.group1), db::Value("Ёлкин"), db::Value("Сергей"), db::Value(""), db::Value("3333")}));
    made.users.push_back(users.add(columns, {db::Value(made.group2), db::Value("Васильев"), db::Value("Олег"),
                                             db::Value("Игоревич"), db::Value("4444")}));
}

// The first group may take the test now; the second had a window long closed.
void addAccess(db::Database& m, const Made& made)
{
    Rows access(m, QStringLiteral("prava_scen"));
    const QStringList columns = names({"groupid", "scenarioid", "date1", "date2"});
    access.add(columns, {db::Value(made.group1), db::Value(made.test), day(2024, 9, 1), day(2030, 6, 30)});
    access.add(columns, {db::Value(made.group2), db::Value(made.test), day(1997, 12, 12), day(1997, 12, 12)});
}

void addAttemptStatusTexts(db::Database& m)
{
    // The codes are the values addAttempts puts into prerivan. The attempts there use 0, 1 and 2;
    // the row for 3 must be present as well, because addReviewAttempts expects a bank with the
    // status texts in it.
    Rows texts(m, QStringLiteral("prertext"));
    const QStringList columns = names({"prerivan", "text"});
    texts.add(columns, {db::Value(0), db::Value("Тестирование не завершено")});
    texts.add(columns, {db::Value(1), db::Value("Тестирование завершено")});
    texts.add(columns, {db::Value(2), db::Value("Прервано по времени")});
    texts.add(columns, {db::Value(3), db::Value("Прервано преподавателем")});
}

// Attempts of the test with the answers recorded for them, as a testing station writes them.
void addAttempts(db::Database& m, db::Database& answers, const Made& made)
{
    using A = std::array<int, 9>;
    // The vectors al, text and itog run in parallel, one entry per recorded question, and must be
    // of equal length. An attempt still running simply has shorter ones.
    struct Attempt {
        size_t user; // index into made.users
        QDate day;
        QTime begin, end;
        int right, mark, status;
        const char* station;
        // Recorded answers for questions 1..5: all nine positions, the typed text, the result.
        std::vector<A> al;
        std::vector<const char*> text;
        std::vector<int> itog;
    };
    // Nine zeros, used for the typed question, whose answer goes into the text column instead.
    const A none{};
    // The numbers must agree by hand, as nothing computes them: right is the count of ones in
    // itog, and the mark follows the test's thresholds 50, 70 and 90. The first attempt has 4 of
    // 5, or 80 %, hence a 4; the second has 1 of 5, or 20 %, hence a 2. An ordering answer of 2,
    // 1, 3, 4 swaps the last two places of the key and so scores 0.
    const std::vector<Attempt> attempts{
        {0,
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
        {1,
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
        {3,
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
        {2,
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

    Rows oprosi(m, QStringLiteral("oprosi"), QStringLiteral("oprosid"));
    const QStringList oprosCols =
        names({"polsovatelid", "scenarioid", "datebegin", "timebegin", "timeend", "nvopr", "npravil", "procent",
               "ocenka", "zachet", "scentipcon", "prerivan", "ncomputer"});
    Rows otveti(answers, QStringLiteral("otveti"));
    QStringList otvetCols = names({"oprosid", "voprosid"});
    // With the two ids before and the text and result after, this makes 13 columns; the vector v
    // below is built in the same order.
    for (int k = 1; k <= 9; ++k)
        otvetCols << QStringLiteral("al%1").arg(k);
    otvetCols << QStringLiteral("textotvet") << QStringLiteral("itog");

    for (const Attempt& a : attempts) {
        // A running attempt has no end time, count, percentage or mark yet, so these are stored as
        // null and not as zeros that would look like a failed result.
        const bool running = a.status == 0;
        const qint32 oprosid =
            oprosi.add(oprosCols, {db::Value(made.users.at(a.user)), db::Value(made.test), db::Value::date(a.day),
                                   clock(a.begin.hour(), a.begin.minute(), a.begin.second()),
                                   running ? db::Value() : clock(a.end.hour(), a.end.minute(), a.end.second()),
                                   db::Value(5), running ? db::Value() : db::Value(a.right),
                                   running ? db::Value() : db::Value(a.right * 100.0 / 5),
                                   running ? db::Value() : db::Value(a.mark), db::Value(""), db::Value(0),
                                   db::Value(a.status), db::Value(a.station)});
        // Goes by the number of recorded results, so the running attempt gets two answer rows and
        // the others five. Entry q belongs to the question numbered q + 1.
        for (size_t q = 0; q < a.itog.size(); ++q) {
            std::vector<db::Value> v{db::Value(oprosid), db::Value(made.questions[q])};
            for (const int x : a.al[q])
                v.push_back(db::Value(x));
            // Null, not empty text, marks a question that has no typed answer.
            v.push_back(a.text[q] ? db::Value(a.text[q]) : db::Value());
            v.push_back(db::Value(a.itog[q]));
            otveti.add(otvetCols, v);
        }
    }
}

} // namespace

void fillDemoBank(const core::SystemFiles& files, const QString& ownerPassword)
{
    db::Engine& engine = db::Engine::instance();
    // The workgroup file, account and password are set before the default workspace is requested,
    // because both databases are then opened through it as the owner.
    engine.setSystemDB(files.workgroup);
    engine.setDefaultUser(core::ownerAccount);
    engine.setDefaultPassword(ownerPassword);
    db::Workspace& ws = engine.defaultWorkspace();
    auto m = ws.openDatabase(files.main);
    auto answers = ws.openDatabase(files.answers);

    // The whole bank or, when something fails, nothing of it; the answers commit before the
    // attempts that name them.
    db::Transaction tx{answers.get(), m.get()};
    // Declared after the databases and the transaction and filled step by step; each function's
    // Rows, with their open recordsets, are gone before the commit is reached.
    Made made;
    addDisciplinesAndTests(*m, made);
    addQuestions(*m, made);
    addGroupsAndUsers(*m, made);
    addAccess(*m, made);
    addAttemptStatusTexts(*m);
    addAttempts(*m, *answers, made);
    tx.commit();
}

} // namespace demobank
