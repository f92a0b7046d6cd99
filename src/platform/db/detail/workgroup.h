#pragma once

// The workgroup file: a SQLite file of accounts, each with a salted, slow hash of its password
// (libsodium's crypto_pwhash_str); the password itself is never stored. Private to the engine.

#include <QByteArray>
#include <QString>

namespace db::workgroup
{

// Creates the file with one account; refuses (3204) when the file exists.
void create(const QString& path, const QString& account, const QString& password);

// The stored hash of an account; raises 3028 when the file is missing or is no workgroup file,
// and 3029 when the account does not exist.
QByteArray storedHash(const QString& path, const QString& account);

// Checks a password against a stored hash (slow by design). Raises 3029 when it does not match.
void verify(const QByteArray& hash, const QString& password);

} // namespace db::workgroup
