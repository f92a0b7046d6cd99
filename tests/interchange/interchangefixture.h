#pragma once

// The demonstration bank with a few additions the interchange commands must carry (pictures, a
// linked document, a question without answers, apostrophes), a second, empty bank to import into,
// and a description of a test that leaves the ids out, so that two copies of a test compare.

#include "platform/db/support/dbfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <map>
#include <ostream>

// Readable failures: texts as texts, not as arrays of 16-bit units.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ictest
{

using dbtest::RawFile;

inline const qint32 demoTest = 1;  // "Основы информатики", a question of every answer type
inline const qint32 emptyTest = 2; // "Системы счисления", no questions

inline QByteArray everyByte(int repeat = 3)
{
    QByteArray b;
    for (int r = 0; r < repeat; ++r)
        for (int i = 0; i < 256; ++i)
            b.append(static_cast<char>(i));
    return b;
}

inline std::unique_ptr<db::Recordset> snapshot(db::Database& d, const QString& sql)
{
    return d.openRecordset(sql, db::RecordsetType::Snapshot);
}

inline QString cell(const db::Value& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.type() == db::DataType::Binary)
        return QString::fromLatin1(QCryptographicHash::hash(v.toBinary(), QCryptographicHash::Sha256).toHex());
    return v.toText();
}

// Every value of a test but its ids: parameters, and per question in number order its columns,
// answers, right-hand items, key rows (answer and item named by position; a row without an item
// of its own question shows "-") and picture.
inline QStringList describeTest(db::Database& maindb, db::Database& picturesdb, qint32 scenarioid)
{
    QStringList out;
    const QString id = QString::number(scenarioid);
    {
        auto rs = snapshot(maindb, QStringLiteral("select scenario, scencomment, porvoprosov, timescen, criteria3, "
                                                  "criteria4, criteria5, criteriazachet, datesozd, naprav, indik, "
                                                  "tipcon, numvop, numproc, tipnum, limscen, limvopr, msgcaption, "
                                                  "msgzagolovok1, msgzagolovok2, msgzagolovok3, msgzagolovok4, "
                                                  "msgzagolovok5, msgraiting1, msgraiting2, msgraiting3, msgraiting4, "
                                                  "msgraiting5, scenauthor, prevent2 from scenarii where scenarioid=") +
                                       id);
        if (rs->eof())
            return {QStringLiteral("no test")};
        QStringList v;
        for (int i = 0; i < rs->fieldCount(); ++i)
            v << rs->fieldName(i) + QLatin1Char('=') + cell(rs->value(i));
        out << v.join(QLatin1Char('|'));
    }
    auto q = snapshot(maindb, QStringLiteral("select * from voprosi where scenarioid=") + id +
                                  QStringLiteral(" order by numvopr, vopros"));
    for (; !q->eof(); q->moveNext()) {
        const QString v = QString::number(q->value(QStringLiteral("voprosid")).toLong());
        QStringList cols;
        for (const char* c :
             {"numvopr", "vopros", "tipotvet", "heightvopr", "timevopr", "pometka", "tipvopros", "linkvopros"})
            cols << cell(q->value(QLatin1String(c)));
        out << QStringLiteral("Q ") + cols.join(QLatin1Char('|'));
        std::map<qint32, QString> alnum, sonum;
        for (auto a = snapshot(maindb, QStringLiteral("select * from alotveti where voprosid=") + v +
                                           QStringLiteral(" order by alnum, alotvet"));
             !a->eof(); a->moveNext()) {
            out << QStringLiteral("  A ") + cell(a->value(QStringLiteral("alnum"))) + QLatin1Char('|') +
                       cell(a->value(QStringLiteral("alotvet")));
            alnum[a->value(QStringLiteral("alotvetid")).toLong()] = cell(a->value(QStringLiteral("alnum")));
        }
        for (auto s = snapshot(maindb, QStringLiteral("select * from sootveti where voprosid=") + v +
                                           QStringLiteral(" order by sonum, sootvet"));
             !s->eof(); s->moveNext()) {
            out << QStringLiteral("  S ") + cell(s->value(QStringLiteral("sonum"))) + QLatin1Char('|') +
                       cell(s->value(QStringLiteral("sootvet")));
            sonum[s->value(QStringLiteral("sootvetid")).toLong()] = cell(s->value(QStringLiteral("sonum")));
        }
        QStringList keys;
        for (auto k = snapshot(maindb, QStringLiteral("select * from vopr_alotveti where voprosid=") + v); !k->eof();
             k->moveNext()) {
            auto named = [](const std::map<qint32, QString>& m, const db::Value& x) {
                const auto it = x.isNull() ? m.end() : m.find(x.toLong());
                return it == m.end() ? QStringLiteral("-") : it->second;
            };
            keys << QStringLiteral("  K a=") + named(alnum, k->value(QStringLiteral("alotvetid"))) +
                        QStringLiteral(" s=") + named(sonum, k->value(QStringLiteral("sootvetid"))) +
                        QStringLiteral(" blok=") + cell(k->value(QStringLiteral("blok"))) + QStringLiteral(" right=") +
                        cell(k->value(QStringLiteral("pravilnost"))) + QStringLiteral(" pornomer=") +
                        cell(k->value(QStringLiteral("pornomer")));
        }
        keys.sort();
        out << keys;
        auto p = snapshot(picturesdb, QStringLiteral("select voprpic from voprpici where voprosid=") + v);
        if (!p->eof())
            out << QStringLiteral("  PIC ") + cell(p->value(0));
    }
    return out;
}

// The demonstration bank, with the first question a picture question with a stored picture of
// every byte value, the second a picture question without one, the third linked to a document,
// a sixth question without answers or key rows, and apostrophes in the test's texts.
class DemoBank : public dbtest::SystemFilesTest
{
  protected:
    void SetUp() override
    {
        dbtest::SystemFilesTest::SetUp();
        RawFile m(files.main, false);
        m.exec(QStringLiteral("UPDATE voprosi SET tipvopros = 2 WHERE numvopr IN (1, 2)"));
        m.exec(QStringLiteral("UPDATE voprosi SET tipvopros = 1, linkvopros = 'docs\\схема.doc' WHERE numvopr = 3"));
        m.exec(QStringLiteral("UPDATE scenarii SET scenario = 'Основы информатики (д''Аламбер)', msgcaption = NULL, "
                              "scenauthor = NULL WHERE scenarioid = 1"));
        m.exec(QStringLiteral("INSERT INTO voprosi (vopros, tipotvet, heightvopr, timevopr, numvopr, pometka, "
                              "scenarioid, tipvopros) VALUES ('Вопрос без ответов, с ''кавычками''', 1, 1, "
                              "'1899-12-30 00:01:00', 6, 0, 1, 0)"));
        const qint32 first =
            scalar(*openMain(true), QStringLiteral("select voprosid from voprosi where numvopr=1 and scenarioid=1"))
                .toLong();
        auto pictures = openPictures();
        auto rs = pictures->openRecordset(QStringLiteral("select * from voprpici"));
        rs->addNew();
        rs->setValue(QStringLiteral("voprosid"), db::Value(first));
        rs->setValue(QStringLiteral("voprpic"), db::Value(everyByte()));
        rs->update();
    }

    QStringList describe(qint32 scenarioid, const core::SystemFiles& f)
    {
        db::Workspace& ws = db::Engine::instance().defaultWorkspace();
        auto m = ws.openDatabase(f.main, false, true);
        auto p = ws.openDatabase(f.pictures, false, true);
        return describeTest(*m, *p, scenarioid);
    }
    QStringList describe(qint32 scenarioid) { return describe(scenarioid, files); }

    // A second bank with no rows at all, opened under the same account.
    const core::SystemFiles& emptyBank()
    {
        if (other.main.isEmpty())
            other = core::createSystemFiles(otherDir.path(), dbtest::password);
        return other;
    }

    int count(const QString& path, const QString& fromWhere)
    {
        auto d = db::Engine::instance().defaultWorkspace().openDatabase(path, false, true);
        return scalar(*d, QStringLiteral("select count(*) from ") + fromWhere).toLong();
    }

    QTemporaryDir otherDir;
    core::SystemFiles other;
};

} // namespace ictest
