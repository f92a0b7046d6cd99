#pragma once

// What the file-set creation needs of the engine beyond its public face. Private to the engine.

#include <QString>

namespace db
{

struct EngineInternals {
    // Checks an account and password against a workgroup file, once per process for each.
    static void login(const QString& workgroup, const QString& user, const QString& password);
    // A login that is known to be right because this process has just made its hash.
    static void rememberLogin(const QString& workgroup, const QString& user, const QString& password);
};

} // namespace db
