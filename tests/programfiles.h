#pragma once

// A set of files taken as the program's own, as the one-time database connection leaves it: the
// engine's settings for the workgroup file and the owner account, and the program-wide paths with
// the connection marked as made, so that a window opened by a test finds its databases.

#include "core/globals.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"

#include <QFile>

namespace testsupport
{

// A copy of a set made once per test program (its owner account's slow hash computed once), the
// three databases in `dir`, the workgroup file shared.
inline core::SystemFiles copyOf(const core::SystemFiles& made, const QString& dir)
{
    core::SystemFiles f = core::systemFilesIn(dir);
    QFile::copy(made.main, f.main);
    QFile::copy(made.answers, f.answers);
    QFile::copy(made.pictures, f.pictures);
    f.workgroup = made.workgroup;
    return f;
}

inline void useAsProgramFiles(const core::SystemFiles& files, const QString& pathpicture, const QString& ownerPassword)
{
    db::Engine& e = db::Engine::instance();
    e.setSystemDB(files.workgroup);
    e.setDefaultUser(core::ownerAccount);
    e.setDefaultPassword(ownerPassword);

    core::Globals& g = core::globals();
    g.dsn = files.main;
    g.dsn1 = files.answers;
    g.dsn2 = files.pictures;
    g.pathpicture = pathpicture;
    g.dbstarted = 1;
}

} // namespace testsupport
