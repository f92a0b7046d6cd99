#pragma once

// A set of files taken as the program's own, as the one-time database connection leaves it: the
// engine's settings for the workgroup file and the owner account, and the program-wide paths with
// the connection marked as made, so that a window opened by a test finds its databases.

#include "core/globals.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"

namespace testsupport
{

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
