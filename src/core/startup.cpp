/*
 * Decides at program start which window opens and prepares the database engine. main reads the
 * configuration and checks the four configured files; when all are present, dbconnect copies the
 * paths into globals() and gives the engine its system database, user and unscrambled password
 * before the menu opens, otherwise the paths dialog opens. The file also supplies the current time
 * through a replaceable clock.
 */
#include "core/startup.h"

#include "core/clsvelrconf.h"
#include "core/globals.h"
#include "core/navigation.h"
#include "core/scrambler.h"
#include "core/systemfiles.h"
#include "platform/codepage.h"
#include "platform/db/engine.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace core
{

namespace
{

Clock& clock()
{
    static Clock c;
    return c;
}

} // namespace

bool isFileNamed(const QString& path, const QString& upperName)
{
    if (path.isEmpty())
        return false;
    // The letter case of the name matters neither in the configuration nor on disk.
    const QFileInfo info(platform::resolveNameCase(path));
    // The name on disk is upper-cased before comparing, so upperName must be passed in capitals. A
    // folder of the right name does not count.
    return info.isFile() && info.fileName().toUpper() == upperName;
}

ConfiguredFile firstFailingFile(const Clsvelrconf& conf)
{
    // The checks run in a fixed order and stop at the first failure, so later files may be wrong
    // too.
    if (!isFileNamed(conf.dsn(), QStringLiteral("ZEDO32.MDB")))
        return ConfiguredFile::dsn;
    if (!isFileNamed(conf.dsn1(), QStringLiteral("OTVETI.MDB")))
        return ConfiguredFile::dsn1;
    if (!isFileNamed(conf.dsn2(), QStringLiteral("VOPRPICI.MDB")))
        return ConfiguredFile::dsn2;
    if (!isFileNamed(conf.systemdatabase(), QStringLiteral("ZELMAR32.MDW")))
        return ConfiguredFile::systemdatabase;
    return ConfiguredFile::none;
}

bool main()
{
    try {
        bool filesPresent = false;
        {
            Clsvelrconf conf;
            conf.readfromfile();
            filesPresent = firstFailingFile(conf) == ConfiguredFile::none;
        }
        if (filesPresent) {
            dbconnect();
            openFirstWindow(WindowId::frmmenu);
        } else {
            openFirstWindow(WindowId::Frmpath);
        }
    } catch (const ProgramEnd& end) {
        endProgram(end.exitCode);
    }
    if (!programEnded() && !currentWindow())
        endProgram(1); // nothing could be opened: nothing would ever end the event loop
    // True tells the caller that a window is open and the event loop should run.
    return !programEnded();
}

void dbconnect()
{
    Globals& g = globals();
    // A repeated call changes nothing: paths and password stay as first read until dbstarted is 0
    // again.
    if (g.dbstarted != 0)
        return;

    QString passwordbase;
    QString systemdatabase;
    {
        Clsvelrconf conf;
        conf.readfromfile();
        g.dsn = conf.dsn();
        g.dsn1 = conf.dsn1();
        g.dsn2 = conf.dsn2();
        passwordbase = conf.passwordbase();
        g.pathpicture = conf.pathpicture();
        systemdatabase = conf.systemdatabase();
    }
    // Must be set before passseed below, which reads it; the system passwords window relies on it
    // later as well.
    g.passseedstring = scramblerconst::seedText;

    db::Engine& engine = db::Engine::instance();
    engine.setSystemDB(systemdatabase);
    engine.setDefaultUser(ownerAccount);

    g.passwork = platform::toCp1251(passwordbase);
    passseed();
    passdecode();
    passxor();
    g.ownerpassword = platform::fromCp1251(g.passwork);
    g.passwork.fill('\0');
    g.passwork.clear(); // the plain password stays in ownerpassword only

    engine.setDefaultPassword(g.ownerpassword);
    g.dbstarted = 1;
}

QDateTime opendbnow()
{
    // An empty clock means the system time, so setting an empty one brings that back.
    const QDateTime now = clock() ? clock()() : QDateTime::currentDateTime();
    const QTime t = now.time();
    // Drops the milliseconds and labels the local clock reading as UTC without converting it:
    // 14:05:09.730 local becomes 14:05:09 UTC. The digits stay those on the wall clock, and no
    // daylight-saving rule applies to them.
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

void setClock(Clock c)
{
    clock() = std::move(c);
}

} // namespace core
