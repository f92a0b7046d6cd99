// Writes across the main, answers and pictures files, killed at many points: a second process
// runs one write with a file layer that kills it (SIGKILL) before its Nth file-changing call, for
// N spread over every call the write makes; the files it leaves are then checked. Every file
// stays whole; an imported test, a saved or pasted question, a deleted question or attempt is
// whole or absent; nothing left over is ever seen as part of a later question.

#include "editor/questionstore.h"
#include "interchange/exporttest.h"
#include "interchange/importtest.h"
#include "interchange/interchangefixture.h"
#include "programfiles.h"
#include "results/frmresul_text.h"
#include "support/killvfs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <iostream>

using dbtest::RawFile;

namespace
{

const QString ownerPassword = QStringLiteral("kill-owner-1");
const QString sourceName = QStringLiteral("Испытание на обрыв");
const QString addedText = QStringLiteral("Добавлен при обрыве");
const QString editedText = QStringLiteral("Изменён при обрыве");
// Index i is picture-free when i % 4 is 0, so indices 1, 2 and 3 all have pictures. The edit takes
// index 1, the delete index 2 and the paste all three; change the count or the pattern and those
// roles must still land on picture questions.
constexpr int sourceQuestions = 40; // every question but each fourth one a picture question
constexpr qint32 pasteTarget = ictest::emptyTest;

// Bytes that differ from question to question and do not repeat within one picture.
QByteArray pictureBytes(int seed, int size = 6000)
{
    // The bytes depend on seed and size alone, so the checking process can work out again what a
    // question's picture must be, with nothing stored for comparison.
    QByteArray b(size, '\0');
    quint32 s = 2166136261u ^ static_cast<quint32>(seed);
    for (int i = 0; i < size; ++i) {
        s = s * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat quickly: the
        // lowest byte alone would come round again after at most 256 steps, well inside one
        // picture.
        b[i] = static_cast<char>(s >> 16);
    }
    return b;
}
// Seeds 1001 and 1002 lie outside the 0 to 39 used for the source questions, so a check can tell
// the added or edited picture from the ones in the bank.
const QByteArray addedPicture = pictureBytes(1001, 20000);
const QByteArray editedPicture = pictureBytes(1002, 20000);

std::unique_ptr<db::Database> open(const QString& path)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(path);
}

qint32 value(db::Database& d, const QString& sql)
{
    // An empty result gives 0, which no check can tell from a stored 0.
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
    return rs->eof() ? 0 : rs->value(0).toLong();
}

int count(const QString& file, const QString& sql)
{
    // Reads the file apart from the engine's workspace. A query without rows gives 0 as well,
    // through the default values of value(0).
    RawFile raw(file);
    return raw.rows(sql).value(0).value(0).toInt();
}

// What the trials need to know of the files they start from; read again by the killed process
// from its own copy.
struct Facts {
    qint32 sourceTest = 0;
    // Index i holds the question numbered i + 1.
    QList<qint32> sourceIds; // in number order
    QList<qint32> attempts;  // two attempts that have answers
};

Facts factsOf(const core::SystemFiles& f)
{
    // Needs only the files, so the killed process gets the same ids from its copy as the seed has,
    // without being told them. It must run before the write, since an import adds a second test
    // under the same name.
    Facts out;
    {
        RawFile raw(f.main);
        out.sourceTest = raw.rows(QStringLiteral("SELECT scenarioid FROM scenarii WHERE scenario='%1'").arg(sourceName))
                             .value(0)
                             .value(0)
                             .toInt();
        for (const QStringList& r :
             raw.rows(QStringLiteral("SELECT voprosid FROM voprosi WHERE scenarioid=%1 ORDER BY numvopr")
                          .arg(out.sourceTest)))
            out.sourceIds << r[0].toInt();
    }
    RawFile raw(f.answers);
    // Attempt 1 is left out because addSourceTest records its own answers under it; those belong
    // to the delete trial, not to the attempts one.
    for (const QStringList& r :
         raw.rows(QStringLiteral("SELECT DISTINCT oprosid FROM otveti WHERE oprosid > 1 ORDER BY oprosid LIMIT 2")))
        out.attempts << r[0].toInt();
    return out;
}

// The files every trial starts from, made once: the demonstration bank, a test of many picture
// questions, recorded answers to one of them, and that test exported.
struct Seed {
    QTemporaryDir dir;
    core::SystemFiles files;
    QString external;
    Facts facts;
};

QString externalIn(const QString& seedDir)
{
    // The exporting process and the importing one each build the path here, so the child needs to
    // be told only the seed's folder.
    return QDir(seedDir).filePath(QStringLiteral("ispytanie.mdb"));
}

void addSourceTest(const core::SystemFiles& files)
{
    struct {
        core::SystemFiles files;
        qint32 sourceTest = 0;
        QList<qint32> sourceIds;
    } s{files};
    auto maindb = open(s.files.main);
    auto picturesdb = open(s.files.pictures);
    auto answersdb = open(s.files.answers);
    maindb->execute(QStringLiteral("insert into disciplini(disciplina) values('Надёжность')"));
    // Takes the row with the largest id to be the one just inserted. The test's own id below is
    // found in the same way, so nothing else may write to the bank meanwhile.
    const qint32 disc = value(*maindb, QStringLiteral("select max(disciplinaid) from disciplini"));
    maindb->execute(QStringLiteral("insert into scenarii(scenario, disciplinaid, tipcon) values('%1', %2, 0)")
                        .arg(sourceName)
                        .arg(disc));
    s.sourceTest = value(*maindb, QStringLiteral("select max(scenarioid) from scenarii"));
    auto qs = maindb->openRecordset(QStringLiteral("select * from voprosi"));
    auto as = maindb->openRecordset(QStringLiteral("select * from alotveti"));
    auto ks = maindb->openRecordset(QStringLiteral("select * from vopr_alotveti"));
    auto ps = picturesdb->openRecordset(QStringLiteral("select * from voprpici"));
    for (int i = 0; i < sourceQuestions; ++i) {
        const bool picture = i % 4 != 0;
        qs->addNew();
        qs->setValue(QStringLiteral("vopros"), db::Value(QStringLiteral("Вопрос %1").arg(i + 1)));
        qs->setValue(QStringLiteral("tipotvet"), db::Value(qint32(1)));
        qs->setValue(QStringLiteral("heightvopr"), db::Value(qint32(1)));
        qs->setValue(QStringLiteral("numvopr"), db::Value(qint32(i + 1)));
        qs->setValue(QStringLiteral("pometka"), db::Value(false));
        qs->setValue(QStringLiteral("scenarioid"), db::Value(s.sourceTest));
        qs->setValue(QStringLiteral("tipvopros"), db::Value(qint32(picture ? editor::questionkind::picture : 0)));
        // Read between addNew() and update(), while the new record is the current one. The
        // answers, key rows and picture below all hang on this id.
        const qint32 id = qs->value(QStringLiteral("voprosid")).toLong();
        qs->update();
        s.sourceIds << id;
        for (int a = 0; a < 3; ++a) {
            as->addNew();
            as->setValue(QStringLiteral("alotvet"), db::Value(QStringLiteral("ответ %1.%2").arg(i + 1).arg(a + 1)));
            as->setValue(QStringLiteral("voprosid"), db::Value(id));
            as->setValue(QStringLiteral("alnum"), db::Value(qint32(a + 1)));
            const qint32 aid = as->value(QStringLiteral("alotvetid")).toLong();
            as->update();
            ks->addNew();
            ks->setValue(QStringLiteral("voprosid"), db::Value(id));
            ks->setValue(QStringLiteral("alotvetid"), db::Value(aid));
            ks->setValue(QStringLiteral("blok"), db::Value(qint32(1)));
            // The first of the three answers is the right one.
            ks->setValue(QStringLiteral("pravilnost"), db::Value(a == 0));
            ks->setValue(QStringLiteral("pornomer"), db::Value(qint32(a + 1)));
            ks->update();
        }
        if (picture) {
            ps->addNew();
            ps->setValue(QStringLiteral("voprosid"), db::Value(id));
            // The seed is the index from 0, not the question's number: "Вопрос 2" has
            // pictureBytes(1). The checks count on this shift by one.
            ps->setValue(QStringLiteral("voprpic"), db::Value(pictureBytes(i)));
            ps->update();
        }
    }
    // The question that the delete takes has answers recorded by a station.
    for (int k = 0; k < 2; ++k)
        answersdb->execute(
            QStringLiteral("insert into otveti(oprosid, voprosid, itog) values(1, %1, 1)").arg(s.sourceIds[2]));
}

const Seed& seed()
{
    // Made once per test program and removed with it.
    static Seed seedFiles;
    // The order matters. The workspace is closed before factsOf reads the files on its own, and
    // the export needs the test id that factsOf found. The killed process does not call seed(); it
    // gets the folder through its environment.
    static Seed* s = [] {
        Seed* made = &seedFiles;
        made->files = core::createSystemFiles(made->dir.path(), ownerPassword);
        demobank::fillDemoBank(made->files, ownerPassword);
        testsupport::useAsProgramFiles(made->files, made->dir.path(), ownerPassword);
        addSourceTest(made->files);
        db::Engine::instance().defaultWorkspace().close();
        made->facts = factsOf(made->files);
        made->external = externalIn(made->dir.path());
        interchange::exportTest(made->files.main, made->files.pictures, made->facts.sourceTest, made->external);
        // trial() copies just the three database files, so rows still waiting in a log beside them
        // would be missing from every trial.
        db::Engine::instance().defaultWorkspace().close(); // every file checkpointed and alone
        return made;
    }();
    return *s;
}

core::SystemFiles filesIn(const QString& dir, const QString& seedDir)
{
    core::SystemFiles f = core::systemFilesIn(dir);
    // A trial's folder holds only copies of the main, answers and pictures files; the workgroup
    // file stays in the seed's folder and is shared by all trials.
    f.workgroup = core::systemFilesIn(seedDir).workgroup;
    return f;
}

// ---- the second process ----

editor::AnswerFrames oneAnswer()
{
    // One answer, where the source questions have three: after an add or edit the number of
    // answers tells whether the question is the one written here.
    editor::AnswerFrames f;
    f.single[0] = {QStringLiteral("ответ"), true, QStringLiteral("1")};
    return f;
}

void saveInChild(const core::SystemFiles& f, const Facts& s, bool editing)
{
    auto maindb = open(f.main);
    std::unique_ptr<db::Recordset> questions = editor::openQuestionSet(*maindb, editor::questionSetSql(s.sourceTest));
    int voprcount = editor::countQuestions(*questions);
    editor::DynasetSource a(*maindb), b(*maindb);
    // The pictures file is handed over as a function that opens it, not as an open database, so an
    // opening done by saveQuestion happens after the kill is armed.
    editor::SaveTarget t{*maindb,      questions, voprcount, a, b, [&] { return open(f.pictures); },
                         s.sourceTest, QString()};
    editor::SaveRequest r;
    r.editing = editing;
    r.values.tipvopros = editor::questionkind::picture;
    r.frames = oneAnswer();
    if (editing) {
        // The cursor and voprpos must name the same question: one move on from the first is
        // position 2, counted from 1, which is sourceIds[1] in the checks.
        questions->moveFirst();
        questions->move(1); // the second question, a picture question
        r.voprpos = 2;
        r.values.vopros = editedText;
        r.values.numvopr = QStringLiteral("2");
        r.picture = editedPicture;
    } else {
        r.values.vopros = addedText;
        r.values.numvopr = QString::number(sourceQuestions + 1);
        r.picture = addedPicture;
    }
    // Armed only when the question set is open and positioned, so that the kill falls in the save
    // or in the close after it and not in the preparation.
    crashtest::armKill(qEnvironmentVariableIntValue("RUVIDADI_KILL_AT"));
    editor::saveQuestion(t, r);
    questions.reset();
}

void runChild(const QString& role, const core::SystemFiles& f, const QString& seedDir)
{
    // Each role does its preparation first and arms the kill just before the write under test. The
    // import arms at once because importTest is given paths and opens the files itself. Zero is
    // used for the run that must reach its end.
    const Facts s = factsOf(f);
    const long at = qEnvironmentVariableIntValue("RUVIDADI_KILL_AT");
    if (role == QLatin1String("import")) {
        crashtest::armKill(at);
        interchange::importTest(f.main, f.pictures, externalIn(seedDir));
    } else if (role == QLatin1String("add") || role == QLatin1String("edit")) {
        saveInChild(f, s, role == QLatin1String("edit"));
    } else if (role == QLatin1String("paste")) {
        auto maindb = open(f.main);
        auto picturesdb = open(f.pictures);
        // The target test starts empty, and the questions pasted are the source's numbers 2, 3 and
        // 4 in that order; the check reads them back by rising id.
        auto questions = editor::openQuestionSet(*maindb, editor::questionSetSql(pasteTarget));
        int voprcount = editor::countQuestions(*questions);
        crashtest::armKill(at);
        editor::pasteQuestions(*maindb, *picturesdb, questions, voprcount, pasteTarget,
                               {s.sourceIds[1], s.sourceIds[2], s.sourceIds[3]}, {});
    } else if (role == QLatin1String("delete")) {
        auto maindb = open(f.main);
        auto answersdb = open(f.answers);
        auto picturesdb = open(f.pictures);
        auto questions = editor::openQuestionSet(*maindb, editor::questionSetSql(s.sourceTest));
        int voprcount = editor::countQuestions(*questions);
        questions->moveFirst();
        questions->move(2); // the third question: a picture and recorded answers
        crashtest::armKill(at);
        editor::deleteQuestion(*maindb, *answersdb, *picturesdb, questions, voprcount, s.sourceTest);
    } else if (role == QLatin1String("attempts")) {
        auto maindb = open(f.main);
        auto answersdb = open(f.answers);
        const auto d = results::deletionStatements({QString::number(s.attempts[0]), QString::number(s.attempts[1])});
        crashtest::armKill(at);
        const results::AttemptDeletionResult r = results::deleteAttempts(*maindb, *answersdb, *d);
        // A failed deletion comes back as a result here. It is thrown on so that the catch in
        // KillWorker.Run turns it into a test failure; otherwise a write that failed would look
        // like one that finished.
        if (r.outcome != results::AttemptDeletion::Done)
            throw db::Error(r.failure.number, r.failure.description, r.failure.source);
    }
    // The closes (and their checkpoints) are killed as well.
    db::Engine::instance().defaultWorkspace().close();
}

struct ChildRun {
    bool killed = false;
    // Stays 0 for a killed run, since the child prints its count only at the very end.
    long changes = 0;
    QString output;
};

ChildRun runKilled(const QString& role, const QString& dir, long killAt)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVIDADI_KILL_ROLE"), role);
    env.insert(QStringLiteral("RUVIDADI_KILL_DIR"), dir);
    env.insert(QStringLiteral("RUVIDADI_KILL_AT"), QString::number(killAt));
    // Passing the seed's folder lets the child find the exported test and the workgroup file
    // without building a seed of its own.
    env.insert(QStringLiteral("RUVIDADI_KILL_SEED"), seed().dir.path());
    // Lets the child start where there is no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // Failure texts and warnings land in one output, which the assertions show when a run does not
    // end as expected.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The same executable is started again with a filter for the worker test alone. That test
    // skips itself unless the role variable is set, so an ordinary run of the whole program passes
    // over it.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KillWorker.Run")});
    p.waitForFinished(120000);
    ChildRun r;
    r.output = QString::fromUtf8(p.readAll());
    // An end by signal is a CrashExit, while a child whose test merely failed still exits
    // normally, so a failed write is not taken for a killed one.
    r.killed = p.exitStatus() == QProcess::CrashExit;
    const qsizetype at = r.output.indexOf(QStringLiteral("file changes "));
    // 13 is the length of "file changes " with its trailing space; "file changes 57" followed by a
    // line end gives 57.
    if (at >= 0)
        r.changes = r.output.mid(at + 13).section(QLatin1Char('\n'), 0, 0).trimmed().toLong();
    return r;
}

// ---- the checks ----

void expectWholeFiles(const core::SystemFiles& f)
{
    // Called first after each kill, so that damage to a file is reported before the checks on rows
    // rely on it.
    for (const QString& file : {f.main, f.answers, f.pictures}) {
        RawFile raw(file);
        EXPECT_EQ(raw.rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>({{"ok"}}))
            << file.toStdString();
    }
}

QSet<qint32> ids(const QString& file, const QString& sql)
{
    QSet<qint32> out;
    RawFile raw(file);
    for (const QStringList& r : raw.rows(sql))
        out.insert(r.value(0).toInt());
    return out;
}

std::optional<QByteArray> pictureOf(const core::SystemFiles& f, qint32 voprosid)
{
    // Asks through the editor's own reading function, so the answer is what the editor would show
    // for the question and not merely what a table row holds.
    auto picturesdb = open(f.pictures);
    return editor::readPicture(*picturesdb, voprosid);
}

// A question of the bank as the checks compare it: text, answers, key rows.
struct QuestionRows {
    QString text;
    int answers = 0, keys = 0;
};
std::optional<QuestionRows> question(const core::SystemFiles& f, qint32 voprosid)
{
    RawFile raw(f.main);
    const QList<QStringList> q = raw.rows(QStringLiteral("SELECT vopros FROM voprosi WHERE voprosid=%1").arg(voprosid));
    // No row means the question is absent, which callers must tell apart from a question that is
    // there with no answers.
    if (q.isEmpty())
        return std::nullopt;
    return QuestionRows{
        q[0][0],
        raw.rows(QStringLiteral("SELECT count(*) FROM alotveti WHERE voprosid=%1").arg(voprosid))[0][0].toInt(),
        raw.rows(QStringLiteral("SELECT count(*) FROM vopr_alotveti WHERE voprosid=%1").arg(voprosid))[0][0].toInt()};
}

QStringList describe(const core::SystemFiles& f, qint32 scenarioid)
{
    auto maindb = open(f.main);
    auto picturesdb = open(f.pictures);
    return ictest::describeTest(*maindb, *picturesdb, scenarioid);
}

// `imported`: the test as an import that was not killed brings it (the export changes a few
// values on the way), taken from the first, unkilled run.
// `settled`: a following write has settled what the kill left (an edit's staged picture).
void checkAfterKill(const QString& role, const core::SystemFiles& f, QStringList& imported, bool settled)
{
    // The seed's ids hold for every trial, because each one starts from a plain copy of the seed's
    // files.
    const Facts& s = seed().facts;
    if (role == QLatin1String("import")) {
        // The source test is in the bank already, so the name is found once when the import left
        // nothing and twice when it arrived. The order by id puts the imported one second.
        const QList<qint32> tests = [&] {
            QList<qint32> out;
            RawFile raw(f.main);
            for (const QStringList& r :
                 raw.rows(QStringLiteral("SELECT scenarioid FROM scenarii WHERE scenario='%1' ORDER BY scenarioid")
                              .arg(sourceName)))
                out << r[0].toInt();
            return out;
        }();
        ASSERT_GE(tests.size(), 1);
        ASSERT_LE(tests.size(), 2);
        if (tests.size() == 2) {
            // The unkilled run comes first and fills this reference; every killed run is then
            // compared with it. The reference itself is held to a fixed number of lines in the
            // test below.
            if (imported.isEmpty())
                imported = describe(f, tests[1]);
            EXPECT_EQ(describe(f, tests[1]), imported) << "the imported test is not whole";
        }
    } else if (role == QLatin1String("add")) {
        RawFile raw(f.main);
        const QList<QStringList> added =
            raw.rows(QStringLiteral("SELECT voprosid FROM voprosi WHERE vopros='%1'").arg(addedText));
        ASSERT_LE(added.size(), 1);
        if (added.size() == 1) {
            const qint32 id = added[0][0].toInt();
            EXPECT_EQ(pictureOf(f, id), addedPicture) << "the added question has not its picture";
            EXPECT_EQ(question(f, id)->answers, 1);
        }
    } else if (role == QLatin1String("edit")) {
        const qint32 id = s.sourceIds[1];
        const std::optional<QuestionRows> q = question(f, id);
        ASSERT_TRUE(q);
        const std::optional<QByteArray> picture = pictureOf(f, id);
        ASSERT_TRUE(picture) << "the edited question lost its picture";
        // The text tells which version of the question was left. With the new text the old picture
        // is still allowed until a following write has settled it, but the old text must never
        // appear with the new picture.
        if (q->text == editedText) {
            EXPECT_EQ(q->answers, 1);
            if (settled)
                EXPECT_EQ(*picture, editedPicture) << "the new version shows the old picture";
            else
                EXPECT_TRUE(*picture == pictureBytes(1) || *picture == editedPicture);
        } else {
            EXPECT_EQ(q->text, QStringLiteral("Вопрос 2"));
            EXPECT_EQ(q->answers, 3);
            EXPECT_EQ(*picture, pictureBytes(1)) << "the old version shows the new picture";
        }
    } else if (role == QLatin1String("paste")) {
        RawFile raw(f.main);
        const QList<QStringList> pasted =
            raw.rows(QStringLiteral("SELECT voprosid, vopros FROM voprosi WHERE scenarioid=%1 ORDER BY voprosid")
                         .arg(pasteTarget));
        ASSERT_LE(pasted.size(), 3);
        // A kill may leave none, some or all of the three, but always from the front and each one
        // whole: the first pasted must be "Вопрос 2" with pictureBytes(1), the second "Вопрос 3"
        // with pictureBytes(2).
        for (int i = 0; i < pasted.size(); ++i) {
            const qint32 id = pasted[i][0].toInt();
            EXPECT_EQ(pasted[i][1], QStringLiteral("Вопрос %1").arg(i + 2)) << "pasted out of order";
            const std::optional<QuestionRows> q = question(f, id);
            EXPECT_EQ(q->answers, 3);
            EXPECT_EQ(q->keys, 3);
            EXPECT_EQ(pictureOf(f, id), pictureBytes(i + 1)) << "a pasted question has not its picture";
        }
    } else if (role == QLatin1String("delete")) {
        const qint32 id = s.sourceIds[2];
        // The row in the main file decides. While it is there, its picture and both recorded
        // answers must be too, so a delete that took those away before the question would fail
        // here.
        if (const std::optional<QuestionRows> q = question(f, id)) {
            EXPECT_EQ(q->answers, 3);
            EXPECT_EQ(pictureOf(f, id), pictureBytes(2)) << "a question still there lost its picture";
            EXPECT_EQ(count(f.answers, QStringLiteral("SELECT count(*) FROM otveti WHERE voprosid=%1").arg(id)), 2)
                << "a question still there lost its recorded answers";
        } else {
            EXPECT_EQ(count(f.main, QStringLiteral("SELECT count(*) FROM alotveti WHERE voprosid=%1").arg(id)), 0);
        }
    } else if (role == QLatin1String("attempts")) {
        for (const qint32 a : s.attempts) {
            // The number to expect comes from the seed's answers file, which no trial writes to.
            const int before =
                count(seed().files.answers, QStringLiteral("SELECT count(*) FROM otveti WHERE oprosid=%1").arg(a));
            if (count(f.main, QStringLiteral("SELECT count(*) FROM oprosi WHERE oprosid=%1").arg(a)) == 1)
                EXPECT_EQ(count(f.answers, QStringLiteral("SELECT count(*) FROM otveti WHERE oprosid=%1").arg(a)),
                          before)
                    << "an attempt still there lost answers";
        }
    }
}

// The next spanning write after the kill: a question added without a picture gets none, and no
// picture is left that no question names.
void checkNextSave(const core::SystemFiles& f)
{
    const Facts& s = seed().facts;
    qint32 id = 0;
    {
        // The block ends the recordset and the database handle before the files are read on their
        // own below.
        auto maindb = open(f.main);
        std::unique_ptr<db::Recordset> questions =
            editor::openQuestionSet(*maindb, editor::questionSetSql(s.sourceTest));
        int voprcount = editor::countQuestions(*questions);
        editor::DynasetSource a(*maindb), b(*maindb);
        editor::SaveTarget t{*maindb,      questions, voprcount, a, b, [&] { return open(f.pictures); },
                             s.sourceTest, QString()};
        // Editing is not set and no picture is given, so this is a plain add to the source test.
        // It leaves the paste's target test alone, whose questions are counted again afterwards.
        editor::SaveRequest r;
        r.values.vopros = QStringLiteral("После обрыва");
        r.values.numvopr = QStringLiteral("99");
        r.frames = oneAnswer();
        id = editor::saveQuestion(t, r).voprosid;
    }
    // The new question could receive an id under which the killed write had already put a picture;
    // it must not inherit it.
    EXPECT_FALSE(pictureOf(f, id)) << "a left-over picture became the new question's";
    // Every picture id must belong to a question in the main file. This covers pictures left by an
    // add or import that did not arrive as well as those of a deleted question.
    const QSet<qint32> questionIds = ids(f.main, QStringLiteral("SELECT voprosid FROM voprosi"));
    for (const qint32 p : ids(f.pictures, QStringLiteral("SELECT voprosid FROM voprpici")))
        EXPECT_TRUE(questionIds.contains(p)) << "picture of no question left: " << p;
    db::Engine::instance().defaultWorkspace().close();
}

class KilledWrite : public ::testing::TestWithParam<const char*>
{
  protected:
    void SetUp() override
    {
        seed();
        // seed() does this only on its first call, so each test repeats it for itself.
        testsupport::useAsProgramFiles(seed().files, seed().dir.path(), ownerPassword);
    }
    // Runs even when an assertion has ended the test early, so no open database is carried into
    // the next one.
    void TearDown() override { db::Engine::instance().defaultWorkspace().close(); }
    // A fresh copy of the seed's files.
    core::SystemFiles trial(QTemporaryDir& dir)
    {
        // The folder must be empty, as QFile::copy does not replace an existing file. The caller
        // owns it, and the files go when it does.
        const core::SystemFiles f = filesIn(dir.path(), seed().dir.path());
        for (const auto& [from, to] : {std::pair{seed().files.main, f.main}, std::pair{seed().files.answers, f.answers},
                                       std::pair{seed().files.pictures, f.pictures}})
            EXPECT_TRUE(QFile::copy(from, to));
        return f;
    }
};

} // namespace

TEST(KillWorker, Run)
{
    const QString role = qEnvironmentVariable("RUVIDADI_KILL_ROLE");
    if (role.isEmpty())
        GTEST_SKIP() << "the killed process of the kill tests";
    // Must come before any database is opened, because a SQLite connection keeps the file layer it
    // was opened with.
    crashtest::installKillVfs();
    const QString seedDir = qEnvironmentVariable("RUVIDADI_KILL_SEED");
    const core::SystemFiles f = filesIn(qEnvironmentVariable("RUVIDADI_KILL_DIR"), seedDir);
    testsupport::useAsProgramFiles(f, qEnvironmentVariable("RUVIDADI_KILL_DIR"), ownerPassword);
    try {
        runChild(role, f, seedDir);
    } catch (const db::Error& e) {
        ADD_FAILURE() << "the write failed: " << e.number() << " " << e.description().toStdString();
    }
    // Printed after runChild has closed the workspace, so the count takes in the changes made by
    // the close.
    std::cout << "file changes " << crashtest::fileChanges() << std::endl;
}

TEST_P(KilledWrite, IsWholeOrAbsentWhereverItIsKilled)
{
    const QString role = QString::fromLatin1(GetParam());
    long total = 0;
    QStringList imported;
    {
        // Unkilled, the write counts its calls and does all its work.
        QTemporaryDir dir;
        const core::SystemFiles f = trial(dir);
        const ChildRun r = runKilled(role, dir.path(), 0);
        ASSERT_FALSE(r.killed) << r.output.toStdString();
        ASSERT_TRUE(r.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << r.output.toStdString();
        total = r.changes;
        ASSERT_GT(total, 2);
        expectWholeFiles(f);
        // Nothing was cut off here, so the strict form of the checks applies at once.
        checkAfterKill(role, f, imported, true);
        // 1 + 40 * 7 + 40 - 10 makes 311 lines.
        if (role == QLatin1String("import"))
            // The test row; per question its row, three answers, three key rows; a picture for three in four.
            ASSERT_EQ(imported.size(), 1 + sourceQuestions * 7 + sourceQuestions - sourceQuestions / 4);
    }
    // Every point when there are few, else an even spread that takes in the first and the last.
    constexpr long points = 16;
    QList<long> at;
    for (long i = 0; i < points; ++i) {
        // With a total of 100 the points run 1, 7, 14 and so on up to 100. With a total of 5 the
        // division gives the same number several times running; as it never falls, comparing with
        // the last one kept is enough to drop repeats.
        const long n = 1 + (i * (total - 1)) / (points - 1);
        if (at.isEmpty() || at.back() != n)
            at << n;
    }
    std::cout << role.toStdString() << ": " << total << " file changes, killed before " << at.size() << " of them"
              << std::endl;
    for (const long n : at) {
        SCOPED_TRACE(QStringLiteral("%1 killed before file change %2 of %3").arg(role).arg(n).arg(total).toStdString());
        QTemporaryDir dir;
        const core::SystemFiles f = trial(dir);
        const ChildRun r = runKilled(role, dir.path(), n);
        // Each trial starts from the same files, so a point no greater than the total has to be
        // reached.
        ASSERT_TRUE(r.killed) << r.output.toStdString();
        expectWholeFiles(f);
        // The order is the point of the trial: first the files as the kill left them, then an
        // ordinary save on top, then the same checks in their strict form, where an edited
        // question must show its new picture.
        checkAfterKill(role, f, imported, false);
        checkNextSave(f);
        checkAfterKill(role, f, imported, true);
        expectWholeFiles(f);
    }
}

// These strings are both the test names and the roles compared in runChild and checkAfterKill, so
// a new write needs a branch in each of the two.
INSTANTIATE_TEST_SUITE_P(Writes, KilledWrite, ::testing::Values("import", "add", "edit", "paste", "delete", "attempts"),
                         [](const auto& info) { return std::string(info.param); });
