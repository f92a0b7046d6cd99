// The file tool: a new set of the four files, readable by any SQLite client, never written over.

#include "support/dbfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace dbtest;

namespace
{

// The result of one run of the tool: its exit code and its two output streams, decoded as UTF-8.
struct ToolRun {
    // Stays -1 when the tool could not be started, which is neither the 0 of success nor the 2 of
    // wrong use.
    int code = -1;
    QString out, err;
};

// Runs the tool to its end and collects what it left. The arguments go to the process as a list,
// with no shell between, so a password or path needs no quoting. RUVIDADI_BIN_DIR has to be a
// string literal, since it is joined to the next one at compile time.
ToolRun mkdb(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(QStringLiteral(RUVIDADI_BIN_DIR "/ruvidadi-mkdb"), args);
    if (!p.waitForStarted(10000))
        return {};
    p.write(input);
    // Ends the tool's standard input once the bytes are written; a tool reading to the end of
    // input would otherwise wait for more.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// What a plain sqlite3 client lists: each table with its columns in order.
QStringList listedByClient(const QString& file)
{
    // Searched for on the PATH; the result is empty when there is none, which fails the test
    // instead of skipping it.
    const QString client = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (client.isEmpty()) {
        // ADD_FAILURE and a return, because the ASSERT macros only work in functions returning
        // void.
        ADD_FAILURE() << "the sqlite3 client is not installed";
        return {};
    }
    QProcess p;
    // Gives one line per table, such as "groupi: groupid, groupname". The inner select sorts by
    // cid before group_concat joins the names, and the outer one sorts by rowid, so tables come in
    // the order of their schema rows. SQLite's own tables and msys_engine are left out.
    p.start(client, {QStringLiteral("-readonly"), file,
                     QStringLiteral("SELECT m.name || ': ' || (SELECT group_concat(name, ', ') FROM (SELECT name FROM "
                                    "pragma_table_info(m.name) ORDER BY cid)) FROM sqlite_schema m WHERE m.type = "
                                    "'table' AND m.name NOT LIKE 'sqlite_%' AND m.name <> 'msys_engine' ORDER BY "
                                    "m.rowid;")});
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The output ends with a line break, which would otherwise add an empty last entry.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Cyrillic letters make the password depend on its encoding all the way from the command line to
// the engine.
const QString secret = QStringLiteral("Тайна-42");

} // namespace

// The target folder does not exist beforehand, so the tool has to make it as well. The layout is
// read with a separate client first, and only then are the files opened through the engine.
TEST(Mkdb, CreatesTheFourFilesWithTheTablesAndColumnsInOrder)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("set"));
    const ToolRun r = mkdb({QStringLiteral("--owner-password"), secret, dir});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(secret));
    EXPECT_FALSE(r.err.contains(secret));
    // Compared as a whole list sorted by name, so an extra file left in the folder fails the test
    // too.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name),
              QStringList({"OTVETI.MDB", "VOPRPICI.MDB", "ZEDO32.MDB", "ZELMAR32.MDW"}));

    EXPECT_EQ(listedByClient(QDir(dir).filePath(QStringLiteral("ZEDO32.MDB"))),
              QStringList({
                  "disciplini: disciplinaid, disciplina",
                  "scenarii: scenarioid, scenario, scencomment, porvoprosov, timescen, criteria3, criteria4, "
                  "criteria5, criteriazachet, datesozd, naprav, indik, tipcon, numvop, numproc, tipnum, limscen, "
                  "limvopr, msgcaption, msgzagolovok1, msgzagolovok2, msgzagolovok3, msgzagolovok4, msgzagolovok5, "
                  "msgraiting1, msgraiting2, msgraiting3, msgraiting4, msgraiting5, disciplinaid, scenauthor, prevent2",
                  "voprosi: voprosid, vopros, tipotvet, heightvopr, timevopr, numvopr, pometka, scenarioid, tipvopros, "
                  "linkvopros",
                  "alotveti: alotvetid, alotvet, voprosid, alnum",
                  "sootveti: sootvetid, sootvet, voprosid, sonum",
                  "vopr_alotveti: vopr_alotvetid, voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer",
                  "polsovateli: polsovatelid, groupid, family, name, otche, parol",
                  "groupi: groupid, groupname",
                  "prava_scen: groupid, scenarioid, date1, date2",
                  "oprosi: oprosid, polsovatelid, scenarioid, datebegin, timebegin, timeend, nvopr, npravil, procent, "
                  "ocenka, zachet, scentipcon, prerivan, ncomputer",
                  "prertext: prerivan, text",
              }));
    EXPECT_EQ(listedByClient(QDir(dir).filePath(QStringLiteral("OTVETI.MDB"))),
              QStringList({"otveti: oprosid, voprosid, al1, al2, al3, al4, al5, al6, al7, al8, al9, textotvet, itog"}));
    EXPECT_EQ(listedByClient(QDir(dir).filePath(QStringLiteral("VOPRPICI.MDB"))),
              QStringList({"voprpici: voprosid, voprpic"}));

    // The engine opens them with the owner account and the password given, and with no other.
    const core::SystemFiles f = core::systemFilesIn(dir);
    // The engine is one instance for the whole process; it is reset before each change of password
    // so that the next open logs in anew.
    db::Engine::instance().reset();
    useEngine(f, secret);
    EXPECT_EQ(errorOf([&] { db::Engine::instance().defaultWorkspace().openDatabase(f.main); }), 0);
    db::Engine::instance().reset();
    // Differs from the right password in the last character only.
    useEngine(f, QStringLiteral("Тайна-43"));
    EXPECT_EQ(errorOf([&] { db::Engine::instance().defaultWorkspace().openDatabase(f.main); }),
              db::err::notValidAccount);
    db::Engine::instance().reset();
}

// The second run asks for another password and for the demonstration data, so writing over the set
// would show as changed bytes.
TEST(Mkdb, NeverWritesOverExistingFiles)
{
    QTemporaryDir tmp;
    // Here the folder exists already and is empty, which the tool accepts.
    ASSERT_EQ(mkdb({QStringLiteral("--owner-password"), secret, tmp.path()}).code, 0);
    QFile main(tmp.filePath(QStringLiteral("ZEDO32.MDB")));
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    const QByteArray before = main.readAll();
    main.close();
    const ToolRun again =
        mkdb({QStringLiteral("--owner-password"), QStringLiteral("другой"), QStringLiteral("--demo"), tmp.path()});
    EXPECT_NE(again.code, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("ZEDO32.MDB"))) << again.err.toStdString();
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    EXPECT_EQ(main.readAll(), before);

    // One file of a set is enough to refuse the whole set, and nothing is made beside it.
    QTemporaryDir other;
    // A file other than the main database, to show that the check covers more than ZEDO32.MDB.
    QFile answers(other.filePath(QStringLiteral("OTVETI.MDB")));
    ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
    answers.write("keep me");
    answers.close();
    EXPECT_NE(mkdb({QStringLiteral("--owner-password"), secret, other.path()}).code, 0);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList({"OTVETI.MDB"}));
}

// Checks the options together: demonstration data, a password from standard input and a written
// configuration file.
TEST(Mkdb, DemoBankAndConfigurationFile)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    const QString ini = tmp.filePath(QStringLiteral("velrconf.ini"));
    // The password may come on standard input, out of sight of the list of processes.
    const ToolRun r = mkdb({QStringLiteral("--demo"), QStringLiteral("--owner-password"), QStringLiteral("-"),
                            QStringLiteral("--config"), ini, dir},
                           secret.toUtf8() + '\n');
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(secret));

    QFile conf(ini);
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray text = conf.readAll();
    // The file has a PASSWORDBASE key, but the password must not stand in it as plain UTF-8 text.
    EXPECT_FALSE(text.contains(secret.toUtf8()));
    for (const char* key : {"DSN=", "DSN1=", "DSN2=", "PATHPICTURE=", "SYSTEMDATABASE=", "PASSWORDBASE="})
        EXPECT_TRUE(text.contains(key)) << key;
    // The file is compared as bytes, so the path is first turned into the encoding used for file
    // names.
    EXPECT_TRUE(text.contains(QFile::encodeName(QDir(dir).filePath(QStringLiteral("ZEDO32.MDB")))));

    const core::SystemFiles f = core::systemFilesIn(dir);
    db::Engine::instance().reset();
    // Logging in with the password alone shows that the line break sent after it on standard input
    // did not become part of it.
    useEngine(f, secret);
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(f.main);
    // Runs a query of one row and one column and returns that number.
    auto count = [&](const char* sql) {
        auto rs = maindb->openRecordset(QString::fromUtf8(sql), db::RecordsetType::Snapshot);
        return rs->value(0).toLong();
    };
    EXPECT_EQ(count("select count(*) from voprosi"), 5);
    // Five questions with five different values of tipotvet: one question of each.
    EXPECT_EQ(maindb->openRecordset(QStringLiteral("select distinct tipotvet from voprosi"))->recordCount(), 5);
    EXPECT_GT(count("select count(*) from prertext"), 1);
    EXPECT_EQ(count("select count(*) from oprosi where prerivan=0"), 1);
    EXPECT_GT(count("select count(*) from oprosi where prerivan<>0"), 1);
    EXPECT_GT(count("select count(*) from prava_scen"), 0);
    EXPECT_GT(count("select count(*) from polsovateli"), 2);
    db::Engine::instance().reset();

    // An existing configuration file is left alone too.
    QTemporaryDir again;
    // The target folder is new and only the configuration file is in the way, so the refusal has
    // to come before the main database is made.
    const ToolRun second = mkdb({QStringLiteral("--owner-password"), secret, QStringLiteral("--config"), ini,
                                 again.filePath(QStringLiteral("x"))});
    EXPECT_NE(second.code, 0);
    EXPECT_FALSE(QFileInfo::exists(again.filePath(QStringLiteral("x/ZEDO32.MDB"))));
}

// The cases are no arguments, a folder without a password, the password option without its value,
// and an unknown option. Each must give exit code 2 and the usage text on standard error.
TEST(Mkdb, ExplainsItsUseWhenCalledWrongly)
{
    for (const QStringList& args :
         {QStringList{}, QStringList{QStringLiteral("/tmp/x")}, QStringList{QStringLiteral("--owner-password")},
          QStringList{QStringLiteral("--bogus"), QStringLiteral("a")}}) {
        const ToolRun r = mkdb(args);
        EXPECT_EQ(r.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Использование"))) << r.err.toStdString();
    }
}
