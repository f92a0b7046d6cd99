/*
 * Gives each test its own throwaway question bank on disk. A Bank copies a master set of files
 * into a temporary folder, points the program-wide state at the copies, and resets that state when
 * destroyed. The add helpers chain by key: a discipline feeds a test, a test feeds questions, and
 * a question feeds answer items and key rows. Each instance helper opens its database anew and
 * drops the connection on return, so nothing is cached between calls. The program-wide state is
 * shared, so two Banks alive at once would reset it under each other.
 */
#pragma once

// A fresh set of databases per test for the question editor's tests (the three databases copied
// from one set made per test program, since the owner account's slow hash is made once), the
// engine and program-wide state set up for them, and helpers to arrange and read rows.

#include "app/mkdb/demobank.h"
#include "core/globals.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "programfiles.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace editortest
{

// One password serves the master sets, the demo filling and the program state set up by Bank, so
// the three agree.
inline const QString ownerPassword = QStringLiteral("editor-owner-1");

// Both sets are function-local statics, so the first call builds both whichever is asked for, and
// later calls only pick one. The folders are declared before the sets, and the returned reference
// stays valid until the program ends.
inline const core::SystemFiles& pristine(bool demo)
{
    static QTemporaryDir plainDir;
    static QTemporaryDir demoDir;
    static const core::SystemFiles plain = core::createSystemFiles(plainDir.path(), ownerPassword);
    // Filling happens inside the initialiser, so the demo rows are written once and the set is
    // const from then on.
    static const core::SystemFiles withDemo = [] {
        core::SystemFiles f = core::createSystemFiles(demoDir.path(), ownerPassword);
        demobank::fillDemoBank(f, ownerPassword);
        return f;
    }();
    return demo ? withDemo : plain;
}

// Not copyable, because each instance owns a temporary folder and its destructor resets state
// shared by the program.
class Bank
{
  public:
    explicit Bank(bool demo = false)
    {
        const core::SystemFiles& p = pristine(demo);
        files_ = testsupport::copyOf(p, dir_.path());
        // The copies must be writable by their owner whatever mode they arrive with, since the
        // helpers below insert into them.
        for (const QString& f : {files_.main, files_.answers, files_.pictures})
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);

        // State left by an earlier test is reset first; resetting after the next call would undo
        // what it sets up.
        core::resetGlobals();
        testsupport::useAsProgramFiles(files_, dir_.path(), ownerPassword);
    }
    // The body runs before the members are destroyed, so the state is reset while the folder still
    // exists.
    ~Bank() { core::resetGlobals(); }
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    const core::SystemFiles& files() const { return files_; }
    QString folder() const { return dir_.path(); }

    static std::unique_ptr<db::Database> open(const QString& path)
    {
        return db::Engine::instance().defaultWorkspace().openDatabase(path);
    }
    std::unique_ptr<db::Database> main() const { return open(files_.main); }
    std::unique_ptr<db::Database> answers() const { return open(files_.answers); }
    std::unique_ptr<db::Database> pictures() const { return open(files_.pictures); }

    // Each row of a statement as its values joined by "|" (Null as "Null").
    static QStringList rows(db::Database& d, const QString& sql)
    {
        auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList line;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const db::Value v = rs->value(i);
                // A stored text "Null" reads the same as a real Null, and a "|" inside a value is
                // not escaped, so expected rows must not depend on telling them apart.
                line << (v.isNull() ? QStringLiteral("Null") : v.toText());
            }
            out << line.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList mainRows(const QString& sql) const
    {
        auto d = main();
        return rows(*d, sql);
    }
    // Takes the first column of the first row. No row at all gives 0, the same as a stored 0.
    qint32 mainValue(const QString& sql) const
    {
        auto d = main();
        auto rs = d->openRecordset(sql, db::RecordsetType::Snapshot);
        return rs->eof() ? 0 : rs->value(0).toLong();
    }

    qint32 addDiscipline(const QString& name = QStringLiteral("Физика")) const
    {
        auto d = main();
        d->execute(QStringLiteral("insert into disciplini(disciplina) values('%1')").arg(name));
        return lastId(*d, QStringLiteral("disciplini"), QStringLiteral("disciplinaid"));
    }

    // Each call adds a discipline of its own, so two tests made here never share one.
    qint32 addTest(const QString& name = QStringLiteral("Оптика")) const
    {
        const qint32 disc = addDiscipline();
        auto d = main();
        d->execute(QStringLiteral("insert into scenarii(scenario, disciplinaid, tipcon) values('%1', %2, 0)")
                       .arg(name)
                       .arg(disc));
        return lastId(*d, QStringLiteral("scenarii"), QStringLiteral("scenarioid"));
    }

    qint32 addQuestion(qint32 scenarioid, qint32 numvopr, const QString& text = QStringLiteral("Вопрос"),
                       qint32 tipotvet = 1, qint32 tipvopros = 0) const
    {
        auto d = main();
        auto rs = d->openRecordset(QStringLiteral("select * from voprosi"));
        rs->addNew();
        rs->setValue(QStringLiteral("vopros"), db::Value(text));
        rs->setValue(QStringLiteral("tipotvet"), db::Value(tipotvet));
        rs->setValue(QStringLiteral("heightvopr"), db::Value(qint32(1)));
        rs->setValue(QStringLiteral("numvopr"), db::Value(numvopr));
        rs->setValue(QStringLiteral("pometka"), db::Value(false));
        rs->setValue(QStringLiteral("scenarioid"), db::Value(scenarioid));
        rs->setValue(QStringLiteral("tipvopros"), db::Value(tipvopros));
        // The key is read while the new row is still pending, which relies on addNew having
        // assigned it already; the row need not be looked up after update.
        const qint32 id = rs->value(QStringLiteral("voprosid")).toLong();
        rs->update();
        return id;
    }

    qint32 addItem(const QString& table, qint32 voprosid, const QString& text, qint32 slot) const
    {
        auto d = main();
        // The table name also picks the column names: "alotveti" takes the al- columns, and any
        // other name is treated as "sootveti".
        const bool left = table == QLatin1String("alotveti");
        auto rs = d->openRecordset(QStringLiteral("select * from ") + table);
        rs->addNew();
        rs->setValue(left ? QStringLiteral("alotvet") : QStringLiteral("sootvet"), db::Value(text));
        rs->setValue(QStringLiteral("voprosid"), db::Value(voprosid));
        rs->setValue(left ? QStringLiteral("alnum") : QStringLiteral("sonum"), db::Value(slot));
        const qint32 id = rs->value(left ? QStringLiteral("alotvetid") : QStringLiteral("sootvetid")).toLong();
        rs->update();
        return id;
    }

    // sootvetid and pornomer are passed as database values rather than numbers so that a caller
    // can store Null in either.
    void addKey(qint32 voprosid, qint32 alotvetid, const db::Value& sootvetid, qint32 blok, bool right,
                const db::Value& pornomer) const
    {
        auto d = main();
        auto rs = d->openRecordset(QStringLiteral("select * from vopr_alotveti"));
        rs->addNew();
        rs->setValue(QStringLiteral("voprosid"), db::Value(voprosid));
        rs->setValue(QStringLiteral("alotvetid"), db::Value(alotvetid));
        rs->setValue(QStringLiteral("sootvetid"), sootvetid);
        rs->setValue(QStringLiteral("blok"), db::Value(blok));
        rs->setValue(QStringLiteral("pravilnost"), db::Value(right));
        rs->setValue(QStringLiteral("pornomer"), pornomer);
        rs->update();
    }

    void addPicture(qint32 voprosid, const QByteArray& bytes) const
    {
        auto d = pictures();
        auto rs = d->openRecordset(QStringLiteral("select * from voprpici"));
        rs->addNew();
        rs->setValue(QStringLiteral("voprosid"), db::Value(voprosid));
        rs->setValue(QStringLiteral("voprpic"), db::Value(bytes));
        rs->update();
    }

    void addRecordedAnswer(qint32 voprosid) const
    {
        auto d = answers();
        // oprosid and itog are fixed at 1, and no row for that oprosid is created here; only
        // voprosid varies.
        d->execute(QStringLiteral("insert into otveti(oprosid, voprosid, itog) values(1, %1, 1)").arg(voprosid));
    }

    // Takes the highest key as the newest, so it must be called right after the insert, before
    // another row is added to the table.
    static qint32 lastId(db::Database& d, const QString& table, const QString& key)
    {
        auto rs =
            d.openRecordset(QStringLiteral("select max(%1) as m from %2").arg(key, table), db::RecordsetType::Snapshot);
        return rs->value(QStringLiteral("m")).toLong();
    }

  private:
    // Deletes the folder with the copied files when the Bank goes.
    QTemporaryDir dir_;
    core::SystemFiles files_;
};

} // namespace editortest
