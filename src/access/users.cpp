/*
 * Reads and changes the groups of examinees and their members in the main database. The functions
 * ending in Sql only build statement text; the reading and changing functions run it on the
 * database the caller passes in, and no state is kept between calls. A change first checks the
 * typed values, then, for groups, looks for rows that forbid it, and writes last, so that a
 * returned message means nothing was written. Rows are added through a dynaset, while edits and
 * deletes are run as statements.
 */
#include "access/users.h"

#include "core/catalogue.h"
#include "platform/db/engine.h"
#include "platform/db/transaction.h"

namespace useraccess::users
{

namespace
{

const QString apostrophe = QStringLiteral("'");

// Typed text enters the statements of this file through here, with the apostrophe as the quote;
// ids go through num.
QString literal(const QString& text)
{
    return core::catalogue::textLiteral(text, apostrophe);
}

QString num(qint32 v)
{
    return QString::number(v);
}

std::unique_ptr<db::Recordset> snapshot(db::Database& maindb, const QString& sql)
{
    return maindb.openRecordset(sql, db::RecordsetType::Snapshot, db::option::seeChanges);
}

// Tells only whether the statement yields a row, so the columns it selects do not matter.
bool exists(db::Database& maindb, const QString& sql)
{
    auto rs = snapshot(maindb, sql);
    const bool found = !rs->eof();
    rs->close();
    return found;
}

// The columns take at most 255 characters; a longer text is refused before the database would.
QString tooLong(const QString& caption, const QString& text)
{
    // A text of exactly the limit still passes. The message carries the caption and not the text,
    // so a password that is too long is not repeated in it.
    return text.size() <= core::catalogue::textColumnLimit ? QString() : core::catalogue::tooLongMessage(caption);
}

QString groupNameProblem(const QString& typedName)
{
    if (typedName.trimmed().isEmpty())
        return badInputMessage;
    // The length is taken with the blanks around the name, because addGroup and renameGroup store
    // it untrimmed.
    return tooLong(QStringLiteral("Название группы"), typedName);
}

void execute(db::Database& maindb, const QString& sql)
{
    maindb.execute(sql, db::option::seeChanges);
}

} // namespace

QString groupsSql()
{
    return QStringLiteral("select groupi.groupname, groupi.groupid from groupi  order by groupi.groupname");
}

// The join with groupi means that an id without a group row yields no users, even if some rows of
// polsovateli still carry it.
QString usersSql(qint32 groupid)
{
    return QStringLiteral("select polsovateli.polsovatelid, polsovateli.family ") +
           QStringLiteral(" from polsovateli , groupi   ") +
           QStringLiteral("where polsovateli.groupid=groupi.groupid and groupi.groupid=") + num(groupid) +
           QStringLiteral(" order by polsovateli.family");
}

QString userSql(qint32 polsovatelid)
{
    return QStringLiteral("select * from polsovateli  where polsovateli.polsovatelid=") + num(polsovatelid) +
           QStringLiteral(" order by polsovateli.family");
}

QString groupLookupSql(const QString& name)
{
    return QStringLiteral("select groupi.groupid from groupi  where groupi.groupname=") + literal(name);
}

// groupname has to be among the columns, because addGroup sets that field on the recordset this
// statement opens.
QString groupAddLookupSql(const QString& name)
{
    return QStringLiteral("select groupi.groupid, groupi.groupname from groupi  where groupi.groupname=") +
           literal(name);
}

QString groupUpdateSql(const QString& name, qint32 groupid)
{
    return QStringLiteral("update groupi set groupname=") + literal(name) + QStringLiteral(" where groupi.groupid=") +
           num(groupid);
}

QString groupDeleteSql(qint32 groupid)
{
    return QStringLiteral("delete  from groupi where groupi.groupid=") + num(groupid);
}

QString groupAccessDeleteSql(qint32 groupid)
{
    return QStringLiteral("delete from prava_scen where prava_scen.groupid=") + num(groupid);
}

QString groupMembersSql(qint32 groupid)
{
    return QStringLiteral("select polsovateli.polsovatelid from polsovateli where polsovateli.groupid=") + num(groupid);
}

QString userUpdateSql(const UserValues& v, qint32 polsovatelid)
{
    return QStringLiteral("update polsovateli set family=") + literal(v.family) + QStringLiteral(", name=") +
           literal(v.name) + QStringLiteral(", otche=") + literal(v.otche) + QStringLiteral(", parol=") +
           literal(v.parol) + QStringLiteral(" where polsovateli.polsovatelid=") + num(polsovatelid);
}

QString userDeleteSql(qint32 polsovatelid)
{
    return QStringLiteral("delete  from polsovateli where polsovateli.polsovatelid=") + num(polsovatelid);
}

std::vector<ListEntry> readGroups(db::Database& maindb)
{
    return core::catalogue::readList(maindb, groupsSql(), QStringLiteral("groupid"), QStringLiteral("groupname"));
}

std::vector<ListEntry> readUsers(db::Database& maindb, qint32 groupid)
{
    return core::catalogue::readList(maindb, usersSql(groupid), QStringLiteral("polsovatelid"),
                                     QStringLiteral("family"));
}

std::optional<UserValues> readUser(db::Database& maindb, qint32 polsovatelid)
{
    auto rs = snapshot(maindb, userSql(polsovatelid));
    if (rs->eof())
        return std::nullopt;
    // The initialisers follow the field order of UserValues; all four are QString, so a swapped
    // pair would still compile.
    UserValues v{rs->value(QStringLiteral("family")).toText(), rs->value(QStringLiteral("name")).toText(),
                 rs->value(QStringLiteral("otche")).toText(), rs->value(QStringLiteral("parol")).toText()};
    rs->close();
    return v;
}

QString addGroup(db::Database& maindb, const QString& typedName)
{
    if (const QString problem = groupNameProblem(typedName); !problem.isEmpty())
        return problem;
    // One recordset serves both the check and the insert: a row found means the name is taken, and
    // an empty result is still open for adding the new row.
    auto rs = maindb.openRecordset(groupAddLookupSql(typedName), db::RecordsetType::Dynaset, db::option::seeChanges);
    if (!rs->eof()) {
        rs->close();
        return duplicateGroupMessage;
    }
    rs->addNew();
    // The name goes in as a value and not as statement text, so it needs no quoting. Blanks around
    // it are kept: " A" is stored with its blank.
    rs->setValue(QStringLiteral("groupname"), db::Value(typedName));
    rs->update();
    rs->close();
    return {};
}

QString renameGroup(db::Database& maindb, const QString& typedName, qint32 groupid)
{
    if (const QString problem = groupNameProblem(typedName); !problem.isEmpty())
        return problem;
    if (exists(maindb, groupLookupSql(typedName)))
        return duplicateGroupMessage;
    execute(maindb, groupUpdateSql(typedName, groupid));
    return {};
}

QString deleteGroup(db::Database& maindb, qint32 groupid)
{
    // The write lock is taken first, so that no member can join between the look and the delete.
    db::Transaction tx{maindb};
    // A refusal leaves before the first write and without a commit. The two deletes below belong
    // between the start of tx and its commit, since otherwise access rows could go while their
    // group stays.
    if (exists(maindb, groupMembersSql(groupid)))
        return groupHasUsersMessage;
    execute(maindb, groupAccessDeleteSql(groupid));
    execute(maindb, groupDeleteSql(groupid));
    tx.commit();
    return {};
}

QString saveUser(db::Database& maindb, const UserValues& typed, std::optional<qint32> polsovatelid, qint32 groupid)
{
    // Trimming comes before every check, so a family name of blanks counts as empty and the length
    // limit applies to what is stored.
    const UserValues v{typed.family.trimmed(), typed.name.trimmed(), typed.otche.trimmed(), typed.parol.trimmed()};
    if (v.family.isEmpty())
        return badInputMessage;
    // The first text over the limit decides the message, in the order of this list, and nothing
    // has been written by then.
    for (const auto& [caption, text] :
         {std::pair{QStringLiteral("Фамилия"), v.family}, std::pair{QStringLiteral("Имя"), v.name},
          std::pair{QStringLiteral("Отчество"), v.otche}, std::pair{QStringLiteral("Пароль"), v.parol}}) {
        if (const QString problem = tooLong(caption, text); !problem.isEmpty())
            return problem;
    }
    // Editing leaves the membership alone: groupid is used only when a user is added.
    if (polsovatelid) {
        execute(maindb, userUpdateSql(v, *polsovatelid));
        return {};
    }
    // The recordset is opened only to add a row through it; the existing users are not read here.
    auto rs = maindb.openRecordset(QStringLiteral("select * from polsovateli"), db::RecordsetType::Dynaset,
                                   db::option::seeChanges);
    rs->addNew();
    rs->setValue(QStringLiteral("family"), db::Value(v.family));
    rs->setValue(QStringLiteral("name"), db::Value(v.name));
    rs->setValue(QStringLiteral("otche"), db::Value(v.otche));
    rs->setValue(QStringLiteral("parol"), db::Value(v.parol));
    rs->setValue(QStringLiteral("groupid"), db::Value(groupid));
    rs->update();
    rs->close();
    return {};
}

void deleteUser(db::Database& maindb, qint32 polsovatelid)
{
    execute(maindb, userDeleteSql(polsovatelid));
}

} // namespace useraccess::users
