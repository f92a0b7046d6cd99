/*
 * Fills the demonstration bank with three groups of four examinees and three attempts for each, 36
 * in all, together with the recorded answers. The overload taking the system files opens both
 * databases and wraps the work in one transaction; the other looks up the test and its questions,
 * adds the people, then writes each attempt to the main database and its answers to the answers
 * database. Days, times, results and computers are computed from running counters and not drawn at
 * random, so the same values come out on every run.
 */
#include "app/mkdb/demoattempts.h"

#include "platform/db/engine.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QTime>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace demobank
{

namespace
{

qint32 idOf(db::Database& d, const QString& sql)
{
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
    // Both tests are needed: a plain select without a match gives no row, while max() over an
    // empty table gives one row holding Null.
    if (rs->eof() || rs->value(0).isNull())
        throw std::runtime_error("the demonstration bank lacks a row the attempts refer to");
    return rs->value(0).toLong();
}

db::Value clock(const QTime& t)
{
    return db::Value::date(db::Value::zeroDay(), t);
}

// The recorded answer of each of the five demonstration questions, right and wrong.
struct Recorded {
    // Stored in the fields al1 to al9; places a list leaves out are zero. A null text is stored as
    // an empty db::Value.
    std::array<int, 9> al;
    const char* text;
};
// Both tables are indexed by the question's number less one, like `questions` below, so their
// order must follow numvopr.
const std::array<Recorded, 5> rightAnswers{
    {{{1}, nullptr}, {{1, 1}, nullptr}, {{}, "бит"}, {{1, 2, 3}, nullptr}, {{2, 1, 4, 3}, nullptr}}};
const std::array<Recorded, 5> wrongAnswers{
    {{{0, 1}, nullptr}, {{1, 0, 1}, nullptr}, {{}, "байт"}, {{2, 1, 3}, nullptr}, {{1, 2, 3, 4}, nullptr}}};

} // namespace

// The test and its questions 1 to 5 must already be in the bank. They are looked up before the
// first write, and a missing one throws.
void addReviewAttempts(db::Database& m, db::Database& answers)
{
    const qint32 test = idOf(m, QStringLiteral("select scenarioid from scenarii where scenario='Основы информатики'"));
    std::array<qint32, 5> questions{};
    for (int n = 1; n <= 5; ++n)
        questions[size_t(n - 1)] =
            idOf(m, QStringLiteral("select voprosid from voprosi where scenarioid=%1 and numvopr=%2").arg(test).arg(n));

    auto groups = m.openRecordset(QStringLiteral("select * from groupi"));
    auto users = m.openRecordset(QStringLiteral("select * from polsovateli"));
    struct Person {
        const char* family;
        const char* name;
        const char* otche;
    };
    const std::array<const char*, 3> groupNames{"ПМ-21", "ПМ-22", "ЭК-31"};
    const std::array<std::array<Person, 4>, 3> people{{
        {{{"Григорьев", "Павел", "Андреевич"},
          {"Давыдова", "Мария", "Сергеевна"},
          {"Егоров", "Илья", nullptr},
          {"Жукова", "Анна", "Олеговна"}}},
        {{{"Зайцев", "Кирилл", "Петрович"},
          {"Иванова", "Ольга", "Ивановна"},
          {"Ким", nullptr, nullptr},
          {"Лебедев", "Денис", "Юрьевич"}}},
        {{{"Морозова", "Светлана", "Викторовна"},
          {"Никитин", "Артём", "Романович"},
          {"О'Коннор", "Шон", nullptr},
          {"Павлова", "Дарья", "Алексеевна"}}},
    }};
    // Ids in the order of adding, so that for index u the group is u / 4 and the place within the
    // group is u % 4.
    std::vector<qint32> userIds;
    for (size_t g = 0; g < groupNames.size(); ++g) {
        groups->addNew();
        groups->setValue(QStringLiteral("groupname"), db::Value(groupNames[g]));
        groups->update();
        // Takes the highest id for the row just added, which holds as long as ids grow with each
        // insert. The users and attempts below rely on the same.
        const qint32 groupid = idOf(m, QStringLiteral("select max(groupid) from groupi"));
        for (const Person& p : people[g]) {
            users->addNew();
            users->setValue(QStringLiteral("groupid"), db::Value(groupid));
            users->setValue(QStringLiteral("family"), db::Value(p.family));
            // A missing name or patronymic is stored as an empty db::Value and not as empty text.
            users->setValue(QStringLiteral("name"), p.name ? db::Value(p.name) : db::Value());
            users->setValue(QStringLiteral("otche"), p.otche ? db::Value(p.otche) : db::Value());
            users->setValue(QStringLiteral("parol"), db::Value(QString::number(5000 + userIds.size())));
            users->update();
            userIds.push_back(idOf(m, QStringLiteral("select max(polsovatelid) from polsovateli")));
        }
    }

    auto oprosi = m.openRecordset(QStringLiteral("select * from oprosi"));
    auto otveti = answers.openRecordset(QStringLiteral("select * from otveti"));
    const std::array<QDate, 6> days{QDate(2024, 10, 1), QDate(2024, 10, 2),  QDate(2024, 10, 8),
                                    QDate(2024, 10, 9), QDate(2024, 10, 15), QDate(2024, 10, 16)};
    // Three attempts of each examinee, under the control types the test had over time: mark,
    // rating, pass/fail.
    int n = 0;
    for (size_t u = 0; u < userIds.size(); ++u) {
        for (int k = 0; k < 3; ++k, ++n) {
            const int controltype = k == 0 ? 0 : (k == 1 ? 2 : 1);
            // Mostly finished; now and then interrupted by time or by the teacher. (The bank's
            // attempt under way is the monitor's; these are all over.)
            const int status = n % 11 == 5 ? 2 : (n % 13 == 7 ? 3 : 1);
            // Each group has two days of its own: the first and third attempts fall on the earlier
            // one, the second on the later. The index reaches at most 2 * 2 + 1 = 5.
            const QDate day = days[size_t((u / 4) * 2 + k % 2)];
            // For u = 5, k = 1 and so n = 16 this gives 12:35:28 on 9 October. Hours run from 9 to
            // 14, so the attempts, which last less than 16 minutes, never pass midnight.
            const QTime begin = QTime(9 + k * 2 + int(u % 2), int(u * 7 % 60), int(n * 13 % 60));
            // Bit q stands for question q + 1: n = 0 gives 5, so questions 1 and 3 are right. As
            // 11 is odd, the mask repeats only after 32 attempts.
            const int rightMask = (n * 11 + 5) % 32; // which of the five questions were right
            int right = 0;
            for (int q = 0; q < 5; ++q)
                right += (rightMask >> q) & 1;
            // Interrupted attempts end after the fourth question.
            const bool running = status == 0;
            // The attempts n = 5, 16, 27 and n = 7, 20, 33 are the interrupted ones and get four
            // answers; the others get five.
            const int answered = running ? 2 : (status == 1 ? 5 : 4);
            // Bit 16 is the fifth question, which has no answer row in a shorter attempt and so
            // must not count. For n = 16 the mask is 21, three right, and two remain.
            if (answered < 5 && (rightMask & 16))
                --right;
            const double percent = right * 100.0 / answered;
            int mark = percent >= 90 ? 5 : percent >= 70 ? 4 : percent >= 50 ? 3 : 2;
            // Integer division maps 0 to 5 right answers to 1, 1, 2, 3, 4, 5. The scale stays at
            // five questions even when four were answered.
            if (controltype == 2)
                mark = 1 + right * 4 / 5;
            oprosi->addNew();
            oprosi->setValue(QStringLiteral("polsovatelid"), db::Value(userIds[u]));
            oprosi->setValue(QStringLiteral("scenarioid"), db::Value(test));
            oprosi->setValue(QStringLiteral("datebegin"), db::Value::date(day));
            oprosi->setValue(QStringLiteral("timebegin"), clock(begin));
            oprosi->setValue(QStringLiteral("timeend"),
                             running ? db::Value() : clock(begin.addSecs(6 * 60 + n * 37 % 600)));
            oprosi->setValue(QStringLiteral("nvopr"), db::Value(running ? 5 : answered));
            oprosi->setValue(QStringLiteral("npravil"), running ? db::Value() : db::Value(right));
            oprosi->setValue(QStringLiteral("procent"), running ? db::Value() : db::Value(right * 100.0 / answered));
            // Pass/fail attempts have no mark and get the word in zachet instead. The limit of 60
            // is included, so three of five pass and two of four fail.
            oprosi->setValue(QStringLiteral("ocenka"), running || controltype == 1 ? db::Value() : db::Value(mark));
            oprosi->setValue(QStringLiteral("zachet"), controltype == 1 && !running
                                                           ? db::Value(percent >= 60 ? "зачет" : "незачет")
                                                           : db::Value(""));
            oprosi->setValue(QStringLiteral("scentipcon"), db::Value(controltype));
            oprosi->setValue(QStringLiteral("prerivan"), db::Value(status));
            // One computer per examinee, the same in all three attempts: u = 5 gives КЛАСС2-02.
            oprosi->setValue(
                QStringLiteral("ncomputer"),
                db::Value(QStringLiteral("КЛАСС%1-%2").arg(1 + u / 4).arg(1 + u % 4, 2, 10, QLatin1Char('0'))));
            oprosi->update();
            // The answers are kept in the other database and refer to the attempt by this id, so
            // the attempt has to be written first.
            const qint32 oprosid = idOf(m, QStringLiteral("select max(oprosid) from oprosi"));
            for (int q = 0; q < answered; ++q) {
                const bool isRight = (rightMask >> q) & 1;
                const Recorded& r = isRight ? rightAnswers[size_t(q)] : wrongAnswers[size_t(q)];
                otveti->addNew();
                otveti->setValue(QStringLiteral("oprosid"), db::Value(oprosid));
                otveti->setValue(QStringLiteral("voprosid"), db::Value(questions[size_t(q)]));
                for (int a = 0; a < 9; ++a)
                    otveti->setValue(QStringLiteral("al%1").arg(a + 1), db::Value(r.al[size_t(a)]));
                otveti->setValue(QStringLiteral("textotvet"), r.text ? db::Value(r.text) : db::Value());
                // Wrong answers get 0 for questions 1, 3 and 5 and 2 for questions 2 and 4, so
                // that both values occur.
                otveti->setValue(QStringLiteral("itog"), db::Value(isRight ? 1 : (q % 2 ? 2 : 0)));
                otveti->update();
            }
        }
    }
}

void addReviewAttempts(const core::SystemFiles& files)
{
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    auto m = ws.openDatabase(files.main);
    auto answers = ws.openDatabase(files.answers);
    db::Transaction tx{answers.get(), m.get()}; // the answers before the attempts that name them
    addReviewAttempts(*m, *answers);
    // An exception thrown above skips this commit. tx is declared after both databases and so is
    // destroyed before they are.
    tx.commit();
}

} // namespace demobank
