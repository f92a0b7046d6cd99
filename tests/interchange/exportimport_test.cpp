// Export of a test into an external test database and import of it into a main database.

#include "interchange/exporttest.h"
#include "interchange/externaldb.h"
#include "interchange/importtest.h"
#include "interchangefixture.h"

using namespace ictest;

namespace
{

// Carries a test from the main and pictures databases into an external pair of files and back
// again. The tests change the bank or the pair between the two halves and compare rows read
// directly from the files.
class ExportImport : public DemoBank
{
  protected:
    // The default name is the same at each call, so a test that needs several external files has
    // to name them itself.
    QString target(const QString& name = QStringLiteral("algebra.mdb")) { return path(name); }
    // Writes two files: the external database at p and its companion for the pictures, found
    // through companionPath(p).
    interchange::ExportResult exportDemo(const QString& p)
    {
        return interchange::exportTest(files.main, files.pictures, demoTest, p);
    }
    // Opens its own connection for each query, so the rows are those in the file and not those of
    // a connection the export used.
    QList<QStringList> mainRows(const QString& sql) { return RawFile(files.main).rows(sql); }
};

TEST_F(ExportImport, EveryRowKeepsItsIdsOfTheMainDatabase)
{
    const QString p = target();
    const auto r = exportDemo(p);
    EXPECT_EQ(r.scenario, QStringLiteral("Основы информатики (д'Аламбер)"));
    EXPECT_TRUE(r.metPictureQuestion);
    RawFile ext(p);
    // Each pair sets a whole external table against the main database's rows for test 1. The ids
    // are selected too, so a renumbered row differs, and sorting by id makes the order comparable.
    // A row too many in the external file also fails.
    const struct {
        const char* external;
        const char* main;
    } tables[] = {
        {"SELECT * FROM disciplini", "SELECT * FROM disciplini WHERE disciplinaid = 1"},
        {"SELECT * FROM voprosi ORDER BY voprosid", "SELECT * FROM voprosi WHERE scenarioid = 1 ORDER BY voprosid"},
        {"SELECT * FROM alotveti ORDER BY alotvetid",
         "SELECT * FROM alotveti WHERE voprosid IN (SELECT voprosid FROM voprosi WHERE scenarioid = 1) ORDER BY "
         "alotvetid"},
        {"SELECT * FROM sootveti ORDER BY sootvetid",
         "SELECT * FROM sootveti WHERE voprosid IN (SELECT voprosid FROM voprosi WHERE scenarioid = 1) ORDER BY "
         "sootvetid"},
        {"SELECT * FROM vopr_alotveti ORDER BY vopr_alotvetid",
         "SELECT * FROM vopr_alotveti WHERE voprosid IN (SELECT voprosid FROM voprosi WHERE scenarioid = 1) ORDER BY "
         "vopr_alotvetid"},
    };
    for (const auto& t : tables) {
        const auto rows = ext.rows(QString::fromLatin1(t.external));
        // Two empty results would be equal, so a table that was not exported at all has to be
        // caught here.
        EXPECT_FALSE(rows.isEmpty()) << t.external;
        EXPECT_EQ(rows, mainRows(QString::fromLatin1(t.main))) << t.external;
    }
    // The test row: no id, the comment with a blank after it, empty texts as zero-length text.
    EXPECT_EQ(
        ext.rows(QStringLiteral("SELECT scenarioid IS NULL, scencomment, msgcaption, typeof(msgcaption), "
                                "scenauthor, typeof(scenauthor), disciplinaid, datesozd, timescen FROM scenarii")),
        QList<QStringList>({{"1", "Демонстрационный тест: по вопросу каждого типа ответа. ", "", "text", "", "text",
                             "1", "2024-09-02 00:00:00", "1899-12-30 00:20:00"}}));
    // The picture of the one picture question that has one, byte for byte.
    RawFile pic(interchange::companionPath(p));
    // Compared as hex, so that binary content is matched byte for byte. Neither query has a
    // condition, so the companion must hold exactly the pictures of the bank.
    EXPECT_EQ(pic.rows(QStringLiteral("SELECT voprosid, hex(voprpic) FROM voprpici")),
              RawFile(files.pictures).rows(QStringLiteral("SELECT voprosid, hex(voprpic) FROM voprpici")));
    // Rules out that both sides agree just because both pictures are empty.
    EXPECT_EQ(pic.rows(QStringLiteral("SELECT length(voprpic) FROM voprpici")), QList<QStringList>({{"768"}}));
}

TEST_F(ExportImport, ReadsNothingIntoTheSystemsOwnDatabases)
{
    // The ids and texts of all questions in one value: a question added, removed or changed by the
    // export alters it. The other tables of the main database are not compared here.
    const QString mainBefore =
        QString::fromLatin1(RawFile(files.main)
                                .rows(QStringLiteral("SELECT group_concat(voprosid || vopros) FROM voprosi"))
                                .value(0)
                                .value(0)
                                .toUtf8()
                                .toHex());
    exportDemo(target());
    EXPECT_EQ(QString::fromLatin1(RawFile(files.main)
                                      .rows(QStringLiteral("SELECT group_concat(voprosid || vopros) FROM voprosi"))
                                      .value(0)
                                      .value(0)
                                      .toUtf8()
                                      .toHex()),
              mainBefore);
    EXPECT_EQ(count(files.pictures, QStringLiteral("voprpici")), 1);
}

TEST_F(ExportImport, ATestOfPlainQuestionsGetsAnEmptyCompanion)
{
    // The picture itself stays in the pictures database; the questions just no longer count as
    // picture questions. The export must go by the question's type and not by what the pictures
    // database holds.
    RawFile(files.main, false).exec(QStringLiteral("UPDATE voprosi SET tipvopros = 0"));
    const QString p = target();
    EXPECT_FALSE(exportDemo(p).metPictureQuestion);
    // The companion exists with its table but without rows, so the external test is a pair of
    // files here too.
    EXPECT_EQ(RawFile(interchange::companionPath(p)).rows(QStringLiteral("SELECT count(*) FROM voprpici")),
              QList<QStringList>({{"0"}}));
}

TEST_F(ExportImport, IntoAnEmptyBankGivesTheSameTestWithNewIds)
{
    // The first question's key rows in the reader's variant as well as the editor's.
    RawFile(files.main, false)
        .exec(QStringLiteral("UPDATE vopr_alotveti SET pornomer = 0 WHERE voprosid IN (SELECT voprosid FROM voprosi "
                             "WHERE tipotvet IN (1, 3))"));
    const QString p = target();
    exportDemo(p);
    // From here on there are two banks: files is still the source and to is the target. Calls
    // without the second argument read the source.
    const core::SystemFiles& to = emptyBank();
    // Rows already there, so that no new id can equal an old one by chance.
    {
        RawFile m(to.main, false);
        m.exec(QStringLiteral("INSERT INTO disciplini (disciplina) VALUES ('Другая')"));
        // The 40 rows use up the ids 1 to 40 and are then deleted. The numbering goes on after
        // them, so the imported test gets 41, as checked below, and an old id carried over by
        // mistake cannot look right.
        for (int i = 0; i < 40; ++i)
            m.exec(QStringLiteral("INSERT INTO scenarii (scenario, disciplinaid) VALUES ('t', 1)"));
        m.exec(QStringLiteral("DELETE FROM scenarii"));
    }
    const auto r = interchange::importTest(to.main, to.pictures, p);
    EXPECT_EQ(r.scenario, QStringLiteral("Основы информатики (д'Аламбер)"));
    EXPECT_EQ(r.questions, 6);
    EXPECT_EQ(r.pictures, 1);
    // The description of the source is the expectation, changed only where the export is known to
    // alter the test's own row, which is the first entry.
    QStringList expected = describe(demoTest);
    // The export appends a blank to the comment and writes empty texts as zero-length text; the
    // import keeps both.
    expected[0].replace(QStringLiteral("ответа.|"), QStringLiteral("ответа. |"));
    expected[0].replace(QStringLiteral("msgcaption=<null>"), QStringLiteral("msgcaption="));
    expected[0].replace(QStringLiteral("scenauthor=<null>"), QStringLiteral("scenauthor="));
    // Read from the new bank under the new id. Equality with the source shows that the questions,
    // answers and keys still belong together after renumbering.
    EXPECT_EQ(describe(r.scenarioid, to), expected);
    EXPECT_EQ(r.scenarioid, 41);
    RawFile m(to.main);
    // Sorted by id: the discipline already there keeps its place and the imported one is added
    // after it.
    EXPECT_EQ(m.rows(QStringLiteral("SELECT disciplina FROM disciplini ORDER BY disciplinaid")),
              QList<QStringList>({{"Другая"}, {"Информатика"}}));
    // Nothing in the new bank names an id that is not its own.
    EXPECT_EQ(
        m.rows(QStringLiteral("SELECT count(*) FROM vopr_alotveti k WHERE alotvetid NOT IN (SELECT alotvetid FROM "
                              "alotveti a WHERE a.voprosid = k.voprosid)")),
        QList<QStringList>({{"0"}}));
    // There was no right-hand item in the bank before: rows without one carry no placeholder.
    EXPECT_EQ(m.rows(QStringLiteral("SELECT DISTINCT sootvetid IS NULL FROM vopr_alotveti WHERE voprosid IN (SELECT "
                                    "voprosid FROM voprosi WHERE tipotvet <> 4)")),
              QList<QStringList>({{"1"}}));
}

TEST_F(ExportImport, RowsWithoutARightHandItemGetTheFirstItemOfTheBankAsPlaceholder)
{
    const QString p = target();
    exportDemo(p);
    // Imported back into the bank it came from. That bank already has right-hand items, unlike the
    // empty one in the test above, so the same rows now get a placeholder instead of null.
    const auto r = interchange::importTest(files.main, files.pictures, p);
    RawFile m(files.main);
    // The lowest id in the whole bank, taken after the import. It belongs to an older question, as
    // the imported items got higher ids.
    const QString first = m.rows(QStringLiteral("SELECT min(sootvetid) FROM sootveti")).value(0).value(0);
    EXPECT_EQ(m.rows(QStringLiteral("SELECT DISTINCT sootvetid FROM vopr_alotveti WHERE voprosid IN (SELECT voprosid "
                                    "FROM voprosi WHERE tipotvet <> 4 AND scenarioid = %1)")
                         .arg(r.scenarioid)),
              QList<QStringList>({{first}}));
    // The matching question's rows name the new items of the new question.
    EXPECT_EQ(
        m.rows(QStringLiteral("SELECT count(*) FROM vopr_alotveti k JOIN voprosi v USING (voprosid) WHERE "
                              "v.scenarioid = %1 AND v.tipotvet = 4 AND k.sootvetid NOT IN (SELECT sootvetid FROM "
                              "sootveti s WHERE s.voprosid = k.voprosid)")
                   .arg(r.scenarioid)),
        QList<QStringList>({{"0"}}));
}

TEST_F(ExportImport, ExportingTwiceToOnePathLeavesOnlyTheSecondTest)
{
    const QString p = target();
    exportDemo(p);
    exportDemo(p);
    // The same object is queried again after the third export, which must have replaced the
    // content under the same path.
    RawFile ext(p);
    EXPECT_EQ(ext.rows(QStringLiteral("SELECT count(*) FROM scenarii")), QList<QStringList>({{"1"}}));
    EXPECT_EQ(ext.rows(QStringLiteral("SELECT count(*) FROM voprosi")), QList<QStringList>({{"6"}}));
    EXPECT_EQ(RawFile(interchange::companionPath(p)).rows(QStringLiteral("SELECT count(*) FROM voprpici")),
              QList<QStringList>({{"1"}}));
    // A different test without questions: the 6 questions of the earlier exports must go, since 0
    // are expected below.
    const auto r = interchange::exportTest(files.main, files.pictures, emptyTest, p);
    EXPECT_EQ(r.scenario, QStringLiteral("Системы счисления"));
    EXPECT_EQ(ext.rows(QStringLiteral("SELECT count(*) FROM voprosi")), QList<QStringList>({{"0"}}));
}

TEST_F(ExportImport, ATestWithoutQuestionsTravelsAndArrivesEmpty)
{
    const QString p = target();
    interchange::exportTest(files.main, files.pictures, emptyTest, p);
    // The source bank is also the target, so the test arrives as a second one beside the original,
    // and 2 tests of that name are expected.
    const auto r = interchange::importTest(files.main, files.pictures, p);
    EXPECT_EQ(r.questions, 0);
    // The text goes behind FROM, so a condition can follow the table name.
    EXPECT_EQ(count(files.main, QStringLiteral("voprosi where scenarioid=") + QString::number(r.scenarioid)), 0);
    EXPECT_EQ(count(files.main, QStringLiteral("scenarii where scenario='Системы счисления'")), 2);
}

TEST_F(ExportImport, AVanishedTestIsRefusedAndNoFileIsMade)
{
    const QString p = target();
    // No test has the id 999. The refusal must leave neither the external database nor its
    // companion behind.
    EXPECT_EQ(dbtest::errorOf([&] { interchange::exportTest(files.main, files.pictures, 999, p); }), 3021);
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_FALSE(QFile::exists(interchange::companionPath(p)));
}

TEST_F(ExportImport, ATestWhoseDisciplineIsGoneIsRefusedAndNoFileIsMade)
{
    // Such a file could never be imported again (it would carry no discipline), so it is not made.
    RawFile(files.main, false).exec(QStringLiteral("UPDATE scenarii SET disciplinaid = 999 WHERE scenarioid = 1"));
    const QString p = target();
    // The same number as for a vanished test: in both cases a record the export needs is not
    // found.
    EXPECT_EQ(dbtest::errorOf([&] { exportDemo(p); }), 3021);
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_FALSE(QFile::exists(interchange::companionPath(p)));
}

TEST_F(ExportImport, AFailedExportRemovesTheFilesItMadeAndKeepsThoseThatWere)
{
    // A test whose name is the zero-length text is refused by the external database's test table.
    RawFile(files.main, false).exec(QStringLiteral("UPDATE scenarii SET scenario = '' WHERE scenarioid = 2"));
    // First half: the path is new, so both files belong to the failed export and have to
    // disappear.
    const QString fresh = target(QStringLiteral("fresh.mdb"));
    EXPECT_NE(dbtest::errorOf([&] { interchange::exportTest(files.main, files.pictures, emptyTest, fresh); }), 0);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_FALSE(QFile::exists(interchange::companionPath(fresh)));
    const QString old = target();
    // Second half: a good export already stands at the path. The failed one must leave it whole,
    // with its 6 questions and its picture, and not just avoid deleting it.
    exportDemo(old);
    EXPECT_NE(dbtest::errorOf([&] { interchange::exportTest(files.main, files.pictures, emptyTest, old); }), 0);
    EXPECT_EQ(RawFile(old).rows(QStringLiteral("SELECT count(*) FROM voprosi")), QList<QStringList>({{"6"}}));
    EXPECT_EQ(RawFile(interchange::companionPath(old)).rows(QStringLiteral("SELECT count(*) FROM voprpici")),
              QList<QStringList>({{"1"}}));
}

// One path to export to and whether it must be refused. The path is a function because the
// temporary folder is known only while the test runs; it may also put files in place first.
struct TargetCase {
    const char* name;
    std::function<QString(const core::SystemFiles&, const QString& dir)> path;
    bool refused;
};

// Joins the export fixture with one TargetCase at a time, so each case starts from a fresh bank
// and folder.
class ExportTarget : public ExportImport, public ::testing::WithParamInterface<TargetCase>
{
};

TEST_P(ExportTarget, TheSystemsOwnFilesAndForeignFilesAreRefused)
{
    QDir().mkpath(path(QStringLiteral("sub")));
    // A second way to reach the answers database: comparing path texts would miss it, as it would
    // the "sub/.." spelling.
    QFile::link(files.answers, path(QStringLiteral("link.mdb")));
    {
        QFile text(path(QStringLiteral("notes.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("не база данных");
    }
    exportDemo(path(QStringLiteral("earlier.mdb")));
    // Called after the files above were made, because some cases copy notes.txt or name the
    // earlier export.
    const QString p = GetParam().path(files, dir.path());
    // Empty when the path cannot be read, as with a new file or a folder.
    const QByteArray before = [&] {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Gives the reason as text, and an empty text when the target may be used. All four files of
    // the system are passed, including the workgroup file.
    const QString refusal =
        interchange::exportTargetRefusal(p, {files.main, files.answers, files.pictures, files.workgroup});
    EXPECT_EQ(!refusal.isEmpty(), GetParam().refused) << refusal.toStdString();
    if (GetParam().refused) {
        QFile f(p);
        // Asking must not change the file. A folder or a missing file does not open, and the
        // comparison is skipped.
        if (f.open(QIODevice::ReadOnly))
            EXPECT_EQ(f.readAll(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExportTarget,
    ::testing::Values(
        TargetCase{"MainDatabase", [](const core::SystemFiles& f, const QString&) { return f.main; }, true},
        TargetCase{"PicturesDatabase", [](const core::SystemFiles& f, const QString&) { return f.pictures; }, true},
        TargetCase{"WorkgroupFile", [](const core::SystemFiles& f, const QString&) { return f.workgroup; }, true},
        TargetCase{"MainThroughDotDot",
                   [](const core::SystemFiles&, const QString& d) { return d + QStringLiteral("/sub/../ZEDO32.MDB"); },
                   true},
        TargetCase{"AnswersThroughALink",
                   [](const core::SystemFiles&, const QString& d) { return d + QStringLiteral("/link.mdb"); }, true},
        TargetCase{"CompanionWouldBeAnOwnFile",
                   [](const core::SystemFiles& f, const QString& d) {
                       // The companion of "…/x" + "VOPRPICI" less four is "…/VOPR_pic.mdb": not ours; a
                       // system folder holding a "_pic.mdb" of its own is the case that matters.
                       QFile::copy(f.pictures, d + QStringLiteral("/own_pic.mdb"));
                       // The companion of own.mdb is own_pic.mdb. It has the content of the
                       // system's pictures database but is a different file, so the target is
                       // accepted: what counts is which file it is, not what it holds.
                       return d + QStringLiteral("/own.mdb");
                   },
                   false},
        TargetCase{"ACompanionThatIsNoDatabase",
                   [](const core::SystemFiles&, const QString& d) {
                       // The target report.mdb does not exist and would be fine by itself. The
                       // refusal comes from its companion report_pic.mdb, which is a text file
                       // here.
                       QFile::copy(d + QStringLiteral("/notes.txt"), d + QStringLiteral("/report_pic.mdb"));
                       return d + QStringLiteral("/report.mdb");
                   },
                   true},
        TargetCase{"ATextFile",
                   [](const core::SystemFiles&, const QString& d) { return d + QStringLiteral("/notes.txt"); }, true},
        TargetCase{"AFolder", [](const core::SystemFiles&, const QString& d) { return d + QStringLiteral("/sub"); },
                   true},
        TargetCase{"ANewFile",
                   [](const core::SystemFiles&, const QString& d) { return d + QStringLiteral("/new.mdb"); }, false},
        TargetCase{"AnEarlierExport",
                   [](const core::SystemFiles&, const QString& d) { return d + QStringLiteral("/earlier.mdb"); },
                   false}),
    [](const ::testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.name); });

TEST_F(ExportImport, ADisciplineNamedInOtherLettersIsTheSameDiscipline)
{
    const QString p = target();
    exportDemo(p);
    // Cyrillic capitals: SQLite's own case-insensitive comparison folds ASCII letters only, so the
    // import needs a comparison that goes further. Without it, the import would add a second
    // discipline.
    RawFile(p, false).exec(QStringLiteral("UPDATE disciplini SET disciplina = 'ИНФОРМАТИКА'"));
    const int before = count(files.main, QStringLiteral("disciplini"));
    const auto r = interchange::importTest(files.main, files.pictures, p);
    EXPECT_EQ(count(files.main, QStringLiteral("disciplini")), before);
    // The imported test is attached to the existing discipline 1, and the spelling in the external
    // file does not matter.
    EXPECT_EQ(r.disciplinaid, 1);
    // A name with an apostrophe is found, or added once.
    RawFile(p, false).exec(QStringLiteral("UPDATE disciplini SET disciplina = 'Д''Артаньян'"));
    // The first of the two imports adds the new name and the second has to find it. That makes one
    // more discipline than before and two tests under it.
    const auto a = interchange::importTest(files.main, files.pictures, p);
    const auto b = interchange::importTest(files.main, files.pictures, p);
    EXPECT_EQ(a.disciplinaid, b.disciplinaid);
    EXPECT_EQ(count(files.main, QStringLiteral("disciplini")), before + 1);
    EXPECT_EQ(count(files.main, QStringLiteral("scenarii where disciplinaid=") + QString::number(a.disciplinaid)), 2);
}

TEST_F(ExportImport, AnImportFailingMidwayLeavesNothing)
{
    const QString p = target();
    exportDemo(p);
    {
        // The last answer of the file is longer than the main database takes.
        RawFile raw(p, false);
        // The table is built again without its limits, because the original would not accept the
        // long answer that the import is meant to fail on.
        raw.exec(QStringLiteral("ALTER TABLE alotveti RENAME TO old"));
        raw.exec(QStringLiteral("CREATE TABLE alotveti (alotvetid INTEGER, alotvet TEXT, voprosid INTEGER, alnum "
                                "INTEGER)"));
        raw.exec(QStringLiteral("INSERT INTO alotveti SELECT * FROM old"));
        raw.exec(QStringLiteral("DROP TABLE old"));
        // 300 characters in the answer with the highest id, so that the failure meets an import
        // already under way and there is something to undo.
        raw.exec(QStringLiteral("UPDATE alotveti SET alotvet = printf('%.300c', 'x') WHERE alotvetid = (SELECT "
                                "max(alotvetid) FROM alotveti)"));
        // A name the bank does not have, so the import also has to add a discipline, and the
        // failure must take that away as well.
        raw.exec(QStringLiteral("UPDATE disciplini SET disciplina = 'Новая дисциплина'"));
    }
    const QStringList tables{QStringLiteral("disciplini"), QStringLiteral("scenarii"), QStringLiteral("voprosi"),
                             QStringLiteral("alotveti"),   QStringLiteral("sootveti"), QStringLiteral("vopr_alotveti")};
    std::map<QString, int> before;
    // Counts of all six tables the import writes to in the main database, compared one by one
    // after the failure.
    for (const QString& t : tables)
        before[t] = count(files.main, t);
    EXPECT_NE(dbtest::errorOf([&] { interchange::importTest(files.main, files.pictures, p); }), 0);
    for (const QString& t : tables)
        EXPECT_EQ(count(files.main, t), before[t]) << t.toStdString();
    EXPECT_EQ(count(files.pictures, QStringLiteral("voprpici")), 1);
}

TEST_F(ExportImport, PicturesThatCannotBeWrittenTakeTheNewTestAwayAgain)
{
    const QString p = target();
    exportDemo(p);
    const int tests = count(files.main, QStringLiteral("scenarii"));
    const int questions = count(files.main, QStringLiteral("voprosi"));
    // The workgroup file stands in for the pictures database and cannot take pictures. The test
    // itself goes into the main database, a different file, so it has to be removed again when the
    // pictures fail.
    EXPECT_NE(dbtest::errorOf([&] { interchange::importTest(files.main, files.workgroup, p); }), 0);
    EXPECT_EQ(count(files.main, QStringLiteral("scenarii")), tests);
    EXPECT_EQ(count(files.main, QStringLiteral("voprosi")), questions);
}

TEST_F(ExportImport, BadExternalFilesAreRefusedBeforeAnythingIsWritten)
{
    const QString p = target();
    exportDemo(p);
    // Each change makes the external file unusable in one way, with the error number expected for
    // it.
    const struct {
        const char* name;
        const char* change;
        int number;
    } cases[] = {
        {"no discipline", "DELETE FROM disciplini", 3021},
        {"no test", "DELETE FROM scenarii", 3021},
        {"a column missing", "ALTER TABLE voprosi RENAME COLUMN pometka TO marked", 3265},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file named after it: "no discipline" becomes no_discipline.mdb.
        // The good export stays unchanged for the next copy.
        const QString copy = target(QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral(".mdb"));
        // Just the external database is copied, without its companion: these refusals must come
        // before the pictures matter.
        ASSERT_TRUE(QFile::copy(p, copy));
        RawFile(copy, false).exec(QString::fromLatin1(c.change));
        // Taken inside the loop, right before the import, so each case is measured by itself.
        const int tests = count(files.main, QStringLiteral("scenarii"));
        EXPECT_EQ(dbtest::errorOf([&] { interchange::importTest(files.main, files.pictures, copy); }), c.number);
        EXPECT_EQ(count(files.main, QStringLiteral("scenarii")), tests);
    }
    // An existing file that is not an external test database is refused with a number of its own;
    // for a missing file any error will do.
    EXPECT_EQ(dbtest::errorOf([&] { interchange::importTest(files.main, files.pictures, files.workgroup); }), 3343);
    EXPECT_NE(dbtest::errorOf([&] { interchange::importTest(files.main, files.pictures, path("none.mdb")); }), 0);
}

TEST_F(ExportImport, TheExternalFileIsOnlyRead)
{
    const QString p = target();
    exportDemo(p);
    // The whole file as bytes, so even a change that leaves the rows alike, such as one in the
    // header, would show.
    const QByteArray before = [&] {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    interchange::importTest(files.main, files.pictures, p);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

} // namespace

namespace
{

// The exported pair is carried to another computer: after the export, and after reading it back,
// nothing but the two files may stand beside them.
TEST_F(ExportImport, ExportedFilesTravelAloneEvenAfterTheImportReadThem)
{
    const QString p = target();
    exportDemo(p);
    const QDir folder = QFileInfo(p).dir();
    const QStringList alone = {QFileInfo(p).fileName(), QFileInfo(interchange::companionPath(p)).fileName()};
    // Lists the files whose names begin with the export's base name, because the folder also holds
    // the bank. For algebra.mdb this finds algebra_pic.mdb, but also side files such as
    // algebra.mdb-wal.
    auto entries = [&] {
        QStringList names =
            folder.entryList({QFileInfo(p).completeBaseName() + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    };
    QStringList expected = alone;
    // The companion's name need not sort after the database's, so both lists are sorted before
    // they are compared.
    expected.sort();
    EXPECT_EQ(entries(), expected);
    // Reading could also leave side files next to the pair, hence the second look after the
    // import.
    interchange::importTest(files.main, files.pictures, p);
    EXPECT_EQ(entries(), expected);
}

} // namespace

// What an import leaves out is named in its final message, after the success line.
TEST_F(ExportImport, TheFinalMessageSaysWhatWasLeftOut)
{
    // One way the external pair may arrive, with the counts the import must report and the
    // sentences its message must contain.
    struct Case {
        const char* situation;
        // Runs between the export and the import and gets the path of the external database; the
        // companion is found from that.
        std::function<void(const QString& external)> damage;
        interchange::ImportResult::Companion companion;
        int picturesLeftOut; // the fixture's second picture question never had a picture
        int withoutAnswers;  // the fixture has one question without answers
        int answersLeftOut;
        // Parts of the message and not the whole of it, since the counts and paths around them
        // differ.
        QStringList sentences;
    };
    const Case cases[] = {
        {"as exported",
         [](const QString&) {},
         interchange::ImportResult::Companion::Read,
         1,
         1,
         0,
         {QStringLiteral("нет рисунков части вопросов с рисунком: они импортированы без рисунков (1)."),
          QStringLiteral("Вопросов без ответов: 1 из 6.")}},
        {"companion missing",
         [](const QString& p) { db::Engine::removeDatabaseFile(interchange::companionPath(p)); },
         interchange::ImportResult::Companion::Missing,
         2,
         1,
         0,
         {QStringLiteral(" нет: вопросы с рисунком импортированы без рисунков (2).")}},
        {"companion not a database",
         [](const QString& p) {
             // The real companion is removed first, then a file that is no database takes its
             // name. It exists but cannot be read, which must be told apart from a missing one.
             db::Engine::removeDatabaseFile(interchange::companionPath(p));
             QFile f(interchange::companionPath(p));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         interchange::ImportResult::Companion::Unreadable,
         2,
         1,
         0,
         {QStringLiteral(" не читается ("), QStringLiteral("): вопросы с рисунком импортированы без рисунков (2).")}},
        {"question ids of answers and key rows stored as text",
         [](const QString& p) {
             RawFile raw(p, false);
             // Turns an id such as 3 into the text 'код 3', which matches no question. The
             // questions keep their numbers, so all 6 arrive, but without answers and without
             // keys.
             for (const char* t : {"alotveti", "sootveti", "vopr_alotveti"})
                 raw.exec(QStringLiteral("UPDATE %1 SET voprosid = 'код ' || voprosid").arg(QLatin1String(t)));
         },
         interchange::ImportResult::Companion::Read,
         1,
         6,
         -1, // every answer of the file
         {QStringLiteral("не совпал ни с одним вопросом файла (например, код записан текстом), не импортированы: "
                         "ответов "),
          QStringLiteral("Вопросов без ответов: 6 из 6."), QStringLiteral("Вопросов без ключа ответов: 6 из 6.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // A separate pair for each case, so the damage done to one does not reach the next.
        const QString p = target(QString::fromLatin1(c.situation).replace(QLatin1Char(' '), QLatin1Char('_')) +
                                 QStringLiteral(".mdb"));
        exportDemo(p);
        // Counted before the damage. It is the number meant by -1 in the table, where the
        // fixture's count is not written out.
        const int answers = RawFile(p).rows(QStringLiteral("SELECT count(*) FROM alotveti")).first().first().toInt();
        c.damage(p);
        const interchange::ImportResult r = interchange::importTest(files.main, files.pictures, p);
        EXPECT_EQ(r.companionState, c.companion);
        EXPECT_EQ(r.pictureQuestions, 2);
        EXPECT_EQ(r.picturesLeftOut, c.picturesLeftOut);
        // Two picture questions less those left out: 1 picture arrives from the pair as exported
        // and 0 when the companion is missing or unreadable.
        EXPECT_EQ(r.pictures, 2 - c.picturesLeftOut);
        EXPECT_EQ(r.withoutAnswers, c.withoutAnswers);
        EXPECT_EQ(r.answersLeftOut, c.answersLeftOut < 0 ? answers : c.answersLeftOut);
        const QString m = interchange::importMessage(p, r);
        // The success line comes first and ends with a line break, as each case has something left
        // out to report after it.
        EXPECT_TRUE(m.startsWith(QStringLiteral("Из ") + p + QStringLiteral(" успешно импортирован тест: ") +
                                 r.scenario + QLatin1Char('\n')))
            << m.toStdString();
        for (const QString& s : c.sentences)
            EXPECT_TRUE(m.contains(s)) << m.toStdString();
        // When the companion was not read, the message must name it by its path, so that the user
        // knows which file to look for.
        if (c.companion != interchange::ImportResult::Companion::Read)
            EXPECT_TRUE(m.contains(interchange::companionPath(p))) << m.toStdString();
    }
}

TEST_F(ExportImport, AWholeImportGetsThePlainMessage)
{
    // Filled in by hand, since the demonstration test has a picture question without a picture and
    // a question without answers. The fields not set here keep their defaults.
    interchange::ImportResult r;
    r.scenario = QStringLiteral("Тест");
    r.questions = 3;
    r.pictureQuestions = 1;
    r.pictures = 1;
    // One picture question with one picture leaves nothing to report: the message is the success
    // line alone, without a line break at its end.
    EXPECT_EQ(interchange::importMessage(QStringLiteral("/m/x.mdb"), r),
              QStringLiteral("Из /m/x.mdb успешно импортирован тест: Тест"));
}
