/*
 * Turns one test of the database into the special text format, written to a device. writeTestText
 * makes a Writer and calls header() and then questions(), in that order, since output goes
 * straight to the device and cannot be rearranged. Each question's lists and key are read through
 * short-lived snapshots and pass through line() to one Cp1251Writer, which remembers a refused
 * write and counts lost characters for the whole run. writeTestTextFile puts the same path behind
 * a QSaveFile, so the target is replaced only after a complete write.
 */
#include "interchange/textwriter.h"

#include "platform/codepage.h"

#include <QSaveFile>

namespace interchange
{

namespace
{

const QString crlf = QStringLiteral("\r\n");

// The question number, the answer type and a single key: a blank (or the minus sign) before the
// digits and a blank after them.
QString numberForm(qint32 v)
{
    // QString::number already supplies the minus sign, so only non-negative numbers get the
    // leading blank: 7 gives " 7 " and -7 gives "-7 ".
    return (v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v)) + QLatin1Char(' ');
}

// The default branch serves type 5; pelkvoprostxt lets only 1 to 5 through. The literals are
// narrow strings that the caller decodes as UTF-8.
const char* caption(int type)
{
    switch (type) {
    case 1:
        return " -один правильный ответ";
    case 2:
        return " -несколько правильных ответов";
    case 3:
        return " -текстовый ответ";
    case 4:
        return " -соответствие";
    default:
        return " -последовательность";
    }
}

// Keeps references to the database and the device, so both must outlive it.
class Writer
{
  public:
    Writer(db::Database& d, QIODevice& out, const QStringList& letters) : d_(d), w_(out), letters_(letters)
    {
        // letters_ is the writer's own copy, so the caller's list is not changed. With six letters
        // passed in, "ж" labels item 7 and "з" item 8.
        letters_ << QStringLiteral("ж") << QStringLiteral("з");
    }

    void header(qint32 scenarioid)
    {
        auto rs = snapshot(QStringLiteral("select disciplini.disciplina, scenarii.scenario, scenarii.scenauthor, "
                                          "scenarii.datesozd from scenarii , disciplini  ") +
                           QStringLiteral(" where scenarii.disciplinaid=disciplini.disciplinaid and "
                                          "scenarii.scenarioid=") +
                           QString::number(scenarioid));
        // The inner join gives no row when the test or its discipline is missing. The captions are
        // then still written, with nothing after them, so the header keeps its four lines.
        auto text = [&rs](const char* c) { return rs->eof() ? QString() : rs->value(QLatin1String(c)).toText(); };
        // The first line ends with a line feed alone; readers have always taken the header so.
        w_.write(QStringLiteral("Дисциплина:") + text("disciplina") + QLatin1Char('\n'));
        line(QStringLiteral("Тема:") + text("scenario"));
        line(QStringLiteral("Авторы:") + text("scenauthor"));
        line(QStringLiteral("Дата:") + text("datesozd"));
    }

    void questions(qint32 scenarioid)
    {
        // The number written is the stored numvopr, not a count of rows, so gaps in the numbering
        // stay visible. This snapshot stays open while each question opens further ones on the
        // same database.
        auto rs = snapshot(QStringLiteral("select  voprosi.voprosid, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros "
                                          "from voprosi   where voprosi.scenarioid=") +
                           QString::number(scenarioid) + QStringLiteral(" order by voprosi.numvopr"));
        for (; !rs->eof(); rs->moveNext())
            pelkvoprostxt(*rs);
    }

    // The loops do not look at failures as they go: after a refused write the Cp1251Writer drops
    // the remaining bytes, and the outcome is collected here.
    TextWriteResult result() const { return {w_.ok(), w_.unmappable()}; }

  private:
    std::unique_ptr<db::Recordset> snapshot(const QString& sql)
    {
        return d_.openRecordset(sql, db::RecordsetType::Snapshot);
    }
    void line(const QString& text) { w_.write(text + crlf); }
    // j counts from 1, as the printed item numbers do.
    QString letter(int j) const { return j >= 1 && j <= letters_.size() ? letters_[j - 1] : QStringLiteral("?"); }

    void pelkvoprostxt(db::Recordset& q)
    {
        const QString V = QString::number(q.value(QStringLiteral("voprosid")).toLong());
        line(QStringLiteral("№") + numberForm(q.value(QStringLiteral("numvopr")).toLong()));
        const qint32 T = q.value(QStringLiteral("tipotvet")).toLong();
        // A type outside 1 to 5 leaves the number line alone, without text, answers or a "!" line.
        if (T < 1 || T > 5)
            return;
        line(QStringLiteral("*") + numberForm(T) + QString::fromUtf8(caption(T)));
        line(q.value(QStringLiteral("vopros")).toText());
        // Each branch writes its item lines first and only fills key; the "!" line at the end
        // writes it. With no right answers the line is a bare "!".
        QString key;
        // Starts at "from" so that each branch can put its own column list before it and further
        // conditions or an order after it.
        const QString joinAnswers = QStringLiteral("from alotveti  , vopr_alotveti   where "
                                                   "vopr_alotveti.alotvetid=alotveti.alotvetid and "
                                                   "vopr_alotveti.voprosid=") +
                                    V;
        if (T == 1 || T == 2) {
            // The query sets no order, so an answer's number is just its place in this one pass.
            // The right numbers must be gathered in the same loop as the lines; a second query
            // could return the rows in another order.
            auto rs =
                snapshot(QStringLiteral("select  vopr_alotveti.pravilnost, alotveti.alotvetid, alotveti.alotvet ") +
                         joinAnswers);
            QStringList right;
            int i = 1;
            for (; !rs->eof(); rs->moveNext(), ++i) {
                line(QString::number(i) + QLatin1Char(')') + rs->value(QStringLiteral("alotvet")).toText());
                if (rs->value(QStringLiteral("pravilnost")).toBool())
                    right << QString::number(i);
            }
            // With answers 2 and 4 marked right, type 1 keeps only the last and gives " 4 ", while
            // type 2 gives "2 4".
            if (T == 1)
                key = right.isEmpty() ? QString() : numberForm(right.last().toInt());
            else
                key = right.join(QLatin1Char(' '));
        } else if (T == 3) {
            // No item lines are written for this type; the accepted texts appear only in the key.
            auto rs = snapshot(QStringLiteral("select  alotveti.alotvet ") + joinAnswers +
                               QStringLiteral(" and vopr_alotveti.pravilnost=True"));
            QStringList accepted;
            for (; !rs->eof(); rs->moveNext())
                accepted << rs->value(QStringLiteral("alotvet")).toText();
            key = accepted.join(QStringLiteral("; "));
        } else if (T == 4) {
            // The ids are kept in printing order, so the id at index i belongs to the item printed
            // as number or letter i + 1. The pairs below are translated through these two lists.
            std::vector<qint32> left, rightIds;
            {
                // An answer comes back once for each link row it has, and distinct folds these
                // repeats into one item. alnum is in the column list because the distinct query is
                // ordered by it.
                auto rs =
                    snapshot(QStringLiteral("select distinct alotveti.alotvetid, alotveti.alotvet, alotveti.alnum ") +
                             joinAnswers + QStringLiteral(" order by alotveti.alnum"));
                for (int i = 1; !rs->eof(); rs->moveNext(), ++i) {
                    left.push_back(rs->value(QStringLiteral("alotvetid")).toLong());
                    line(QString::number(i) + QLatin1Char(')') + rs->value(QStringLiteral("alotvet")).toText());
                }
            }
            {
                auto rs =
                    snapshot(QStringLiteral("select distinct sootveti.sootvetid, sootveti.sootvet, sootveti.sonum  "
                                            "from sootveti  , vopr_alotveti   where "
                                            "vopr_alotveti.sootvetid=sootveti.sootvetid and "
                                            "vopr_alotveti.voprosid=") +
                             V + QStringLiteral(" order by sootveti.sonum"));
                for (int j = 1; !rs->eof(); rs->moveNext(), ++j) {
                    rightIds.push_back(rs->value(QStringLiteral("sootvetid")).toLong());
                    line(letter(j) + QLatin1Char(')') + rs->value(QStringLiteral("sootvet")).toText());
                }
            }
            // Pairs come in alotvetid order, not in printed order. If the left items have ids 12
            // and 10, the row of id 10 comes first and the key starts with item 2.
            auto rs =
                snapshot(QStringLiteral("select vopr_alotveti.alotvetid, vopr_alotveti.sootvetid from "
                                        "vopr_alotveti   where vopr_alotveti.voprosid=") +
                         V + QStringLiteral(" and vopr_alotveti.pravilnost=True order by vopr_alotveti.alotvetid"));
            QStringList pairs;
            // Gives the 1-based place of an id in its list, or 0 for a null or an id that is not
            // there.
            auto position = [](const std::vector<qint32>& ids, const db::Value& v) {
                for (size_t i = 0; i < ids.size(); ++i)
                    if (!v.isNull() && ids[i] == v.toLong())
                        return static_cast<int>(i) + 1;
                return 0;
            };
            for (; !rs->eof(); rs->moveNext()) {
                const int l = position(left, rs->value(QStringLiteral("alotvetid")));
                const int r = position(rightIds, rs->value(QStringLiteral("sootvetid")));
                if (l == 0 || r == 0)
                    continue; // a true row naming no item of this question has no pair to show
                pairs << QString::number(l) + letter(r);
            }
            key = pairs.join(QLatin1Char(' '));
        } else {
            {
                // Item lines are numbered by counting rows in alnum order, while the key lists the
                // stored alnum values in pornomer order. Answers 1, 2, 3 with pornomer 3, 1, 2
                // give the key "2 3 1".
                auto rs = snapshot(QStringLiteral("select  alotveti.alotvet from alotveti   where alotveti.voprosid=") +
                                   V + QStringLiteral(" order by alotveti.alnum"));
                for (int i = 1; !rs->eof(); rs->moveNext(), ++i)
                    line(QString::number(i) + QLatin1Char(')') + rs->value(QStringLiteral("alotvet")).toText());
            }
            auto rs = snapshot(QStringLiteral("select  vopr_alotveti.pornomer, alotveti.alotvetid, alotveti.alnum ") +
                               joinAnswers +
                               QStringLiteral(" and vopr_alotveti.pravilnost=True order by vopr_alotveti.pornomer"));
            QStringList order;
            for (; !rs->eof(); rs->moveNext())
                order << QString::number(rs->value(QStringLiteral("alnum")).toLong());
            key = order.join(QLatin1Char(' '));
        }
        line(QStringLiteral("!") + key);
    }

    db::Database& d_;
    platform::Cp1251Writer w_;
    QStringList letters_;
};

} // namespace

// The device must already be open for writing; it is neither opened nor closed here. A db::Error
// passes through to the caller, with whatever was written before it left in the device.
TextWriteResult writeTestText(db::Database& maindb, qint32 scenarioid, QIODevice& out, const QStringList& letters)
{
    Writer w(maindb, out, letters);
    w.header(scenarioid);
    w.questions(scenarioid);
    return w.result();
}

TextWriteResult writeTestTextFile(db::Database& maindb, qint32 scenarioid, const QString& path,
                                  const QStringList& letters)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, 0};
    const TextWriteResult r = writeTestText(maindb, scenarioid, file, letters); // QSaveFile drops its copy on a throw
    if (!r.ok) {
        // cancelWriting() marks the save as failed, and the commit() after it then discards the
        // temporary file instead of renaming it.
        file.cancelWriting();
        file.commit();
        return r;
    }
    // Buffered data and the rename can still fail here after every write was accepted, so success
    // is reported only after this call.
    if (!file.commit())
        return {false, r.unmappable};
    return r;
}

} // namespace interchange
