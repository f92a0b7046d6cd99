#pragma once

// Groups of examinees and their members as the users window keeps them in `groupi` and
// `polsovateli` of the main database. The testing stations log examinees in from these rows, so
// a password is stored exactly as typed (trimmed of blanks around it) and never written anywhere
// else.

#include "core/catalogue.h"

#include <QString>
#include <optional>
#include <vector>

namespace db
{
class Database;
}

namespace useraccess::users
{

// One entry of the group list or the user list: its text and its id as item data.
using ListEntry = core::catalogue::ListItem;

struct UserValues {
    QString family;
    QString name;
    QString otche;
    QString parol;
};

inline const QString duplicateGroupMessage = QStringLiteral("Группа уже существует. Введите другое название.");
inline const QString badInputMessage = QStringLiteral("Некорректные данные. Повторите ввод");
inline const QString groupHasUsersMessage =
    QStringLiteral("В группе есть пользователи. Удалите их, чтобы удалить группу.");

// Statement texts.
QString groupsSql();
QString usersSql(qint32 groupid);
QString userSql(qint32 polsovatelid);
QString groupLookupSql(const QString& name);    // the editing check
QString groupAddLookupSql(const QString& name); // the dynaset a new group is added through
QString groupUpdateSql(const QString& name, qint32 groupid);
QString groupDeleteSql(qint32 groupid);
QString groupAccessDeleteSql(qint32 groupid);
QString groupMembersSql(qint32 groupid);
QString userUpdateSql(const UserValues& v, qint32 polsovatelid);
QString userDeleteSql(qint32 polsovatelid);

// Groups in name order; users of one group in family order.
std::vector<ListEntry> readGroups(db::Database& maindb);
std::vector<ListEntry> readUsers(db::Database& maindb, qint32 groupid);
// Nothing when the user is gone.
std::optional<UserValues> readUser(db::Database& maindb, qint32 polsovatelid);

// Each returns the message that refuses the change, empty when it was written. A refused change
// writes nothing.

// The name as typed (not trimmed); a name that is empty after trimming, or taken by a group
// whose name the engine compares equal (case does not count), is refused. Renaming a group to its
// own name is refused as well: the check does not leave the group itself out.
QString addGroup(db::Database& maindb, const QString& typedName);
QString renameGroup(db::Database& maindb, const QString& typedName, qint32 groupid);
// A group that still has members is kept, so that no examinee is left without a group; an empty
// one goes with its access rows, both or neither.
QString deleteGroup(db::Database& maindb, qint32 groupid);

// The four texts are trimmed; an empty family name is refused. Editing when polsovatelid is
// given, adding to groupid otherwise. Empty texts are stored as empty text, not as Null.
QString saveUser(db::Database& maindb, const UserValues& typed, std::optional<qint32> polsovatelid, qint32 groupid);
// The user's attempts stay: they are the results.
void deleteUser(db::Database& maindb, qint32 polsovatelid);

} // namespace useraccess::users
