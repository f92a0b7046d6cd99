/*
 * Stores a question's answers from the editor's frames in the database and reads them back for
 * display. recalotvet picks a store routine by tipotvet; it deletes the question's old rows,
 * reopens the data control on the emptied set, adds each filled slot as a new row and writes
 * vopr_alotveti key rows naming the new ids. readAnswers goes the other way and rebuilds the
 * frames from rows, slot numbers and keys. Slots count only up to the first unfilled one.
 * validateFrames belongs before recalotvet, since the store raises on a bad number only after the
 * old rows have been deleted.
 */
#include "editor/answerkey.h"

#include <QStringBuilder>

namespace editor
{

namespace
{

// QString::number ignores the locale and writes no group separators, so the digits can be joined
// into SQL as they stand.
QString num(qint64 v)
{
    return QString::number(v);
}

// Type mismatch: a number box that holds no whole number reaches the store only when the caller
// skipped validateFrames.
[[noreturn]] void typeMismatch()
{
    throw db::Error(13, QStringLiteral("Несоответствие типа"), QStringLiteral("frmred"));
}

// index is 0-based: for a row k that does not fit, the callers pass k - 1.
QString missingSlot(int index)
{
    return QStringLiteral("Элемент массива элементов управления \"%1\" не существует").arg(index);
}

QString invalidEntry()
{
    return QStringLiteral("Недопустимое значение свойства");
}

// The placeholder sootvetid: the smallest of the whole table, Null when the table has no row.
db::Value readPlaceholder(db::Database& maindb, const QString& sql)
{
    auto rs = maindb.openRecordset(sql, db::RecordsetType::Dynaset, db::option::seeChanges);
    db::Value v;
    // min() without grouping yields one row even for an empty table, with soot Null, so Null
    // reaches the caller as a value and not as a missing row.
    if (!rs->eof()) {
        rs->moveFirst();
        v = rs->value(QStringLiteral("soot"));
    }
    rs->close();
    return v;
}

// The question's answers deleted and its data control pointed at them anew, then the
// placeholder key that the new key rows name.
db::Value freshAnswers(db::Database& maindb, DataSource& answers, const QString& deleteSql, const QString& sourceSql,
                       const QString& placeholderSql)
{
    // The delete has to come before the refresh: DynasetSource::addRecord takes the last row of
    // the set for the new one, which relies on the set holding none of the old rows.
    maindb.execute(deleteSql, db::option::seeChanges);
    answers.setRecordSource(sourceSql);
    answers.refresh();
    return readPlaceholder(maindb, placeholderSql);
}

// The bare word Null goes into the values list when sootveti has no rows, so the key row names no
// right-hand item instead of item 0.
QString sqlValue(const db::Value& v)
{
    return v.isNull() ? QStringLiteral("Null") : num(v.toLong());
}

// Adds one row through a data control and reads back the id the database gave it.
qint32 addRow(DataSource& source, const QString& textField, const QString& text, const QString& slotField, int slot,
              qint32 voprosid, const QString& idField)
{
    // slot is 1-based. It is stored with the text because readAnswers sorts by it to put the rows
    // back into their boxes.
    return source.addRecord({{textField, db::Value(text)},
                             {QStringLiteral("voprosid"), db::Value(voprosid)},
                             {slotField, db::Value(qint32(slot))}},
                            idField);
}

qint32 addAnswer(DataSource& s, const QString& text, int slot, qint32 voprosid)
{
    return addRow(s, QStringLiteral("alotvet"), text, QStringLiteral("alnum"), slot, voprosid,
                  QStringLiteral("alotvetid"));
}

qint32 addRightItem(DataSource& s, const QString& text, int slot, qint32 voprosid)
{
    return addRow(s, QStringLiteral("sootvet"), text, QStringLiteral("sonum"), slot, voprosid,
                  QStringLiteral("sootvetid"));
}

// head ends with an open parenthesis and fixes the column order, and values must follow that same
// order. The callers pass only numbers or Null, so nothing is quoted here.
void insertKey(db::Database& maindb, const QString& head, const QStringList& values)
{
    maindb.execute(head % values.join(QLatin1Char(',')) % QLatin1Char(')'), db::option::seeChanges);
}

// Question 7, answer 40, placeholder 3, marked right, with number 0, ends as values(7,40,3,1,1,0):
// blok comes before pravilnost here.
const QString K1 =
    QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) values(");
// Names no pornomer column, so the key rows of text answers are written without one.
const QString K3 =
    QStringLiteral("insert into vopr_alotveti(voprosid, alotvetid, sootvetid, blok, pravilnost) values(");
// pravilnost comes before blok here, the reverse of K1 and K3; swapping two values would still be
// valid SQL but would store a wrong key.
const QString K4 =
    QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, pravilnost, blok) values(");
const QString K5 =
    QStringLiteral("insert into vopr_alotveti(voprosid, alotvetid, sootvetid , pravilnost, blok, pornomer) values(");

template <size_t N>
void storeChoices(db::Database& maindb, DataSource& answers, qint32 voprosid, std::array<ChoiceSlot, N>& group, int n,
                  const QString& deleteSql, const QString& sourceSql)
{
    // The % operator joins strings here, so both statements must end with the equals sign:
    // voprosid= and 7 become voprosid=7.
    const QString id = num(voprosid);
    const db::Value placeholder = freshAnswers(maindb, answers, deleteSql % id, sourceSql % id,
                                               QStringLiteral("select min (sootvetid) as soot from  sootveti  "));
    for (int i = 0; i < n; ++i) {
        ChoiceSlot& s = group[size_t(i)];
        // This changes the caller's frames, which then hold 0 in that box. A box of blanks is not
        // empty, so it stays as it is, and wholeNumber reads it as 0.
        if (s.number.isEmpty())
            s.number = QStringLiteral("0");
        // The number is read before the row is added, so a slot with a bad number leaves no answer
        // row without its key row.
        const std::optional<qint32> pornomer = wholeNumber(s.number, true);
        if (!pornomer)
            typeMismatch();
        const qint32 aid = addAnswer(answers, s.text, i + 1, voprosid);
        insertKey(maindb, K1, {id, num(aid), sqlValue(placeholder), num(1), num(s.right ? 1 : 0), num(*pornomer)});
    }
}

void storeTexts(db::Database& maindb, DataSource& answers, qint32 voprosid, const AnswerFrames& f)
{
    const QString id = num(voprosid);
    const db::Value placeholder =
        freshAnswers(maindb, answers, QStringLiteral("delete  from alotveti where alotveti.voprosid=") % id,
                     QStringLiteral("select * from alotveti where alotveti.voprosid=") % id,
                     QStringLiteral("select min (sootvetid) as soot from  sootveti  "));
    const int n = kol3(f);
    for (int i = 1; i <= n; ++i) {
        const qint32 aid = addAnswer(answers, f.textanswer[size_t(i - 1)], i, voprosid);
        // Each accepted text is a right answer in a block of its own: the second one is stored
        // with blok 2 and pravilnost 1.
        insertKey(maindb, K3, {id, num(aid), sqlValue(placeholder), num(i), num(1)});
    }
}

// Needs no placeholder, because its key rows name real right-hand items. Both sides are added
// first, so that all the new ids are known before the first key row is written.
void storeMatching(db::Database& maindb, DataSource& answers, DataSource& rights, qint32 voprosid,
                   const AnswerFrames& f)
{
    const QString id = num(voprosid);
    maindb.execute(QStringLiteral("delete  from alotveti where alotveti.voprosid=") % id, db::option::seeChanges);
    maindb.execute(QStringLiteral("delete  from sootveti where sootveti.voprosid=") % id, db::option::seeChanges);
    answers.setRecordSource(QStringLiteral("select * from alotveti where alotveti.voprosid=") % id);
    rights.setRecordSource(QStringLiteral("select * from sootveti where sootveti.voprosid=") % id);
    answers.refresh();
    rights.refresh();
    const int n = kol4al(f);
    const int m = kol4so(f);
    // Only the items this store added are named by key rows: an id of an earlier store may belong
    // to a deleted row or to another question.
    std::array<qint32, leftSlots> leftIds{};
    std::array<qint32, rightSlots> rightIds{};
    for (int i = 1; i <= n; ++i)
        leftIds[size_t(i - 1)] = addAnswer(answers, f.left[size_t(i - 1)], i, voprosid);
    for (int j = 1; j <= m; ++j)
        rightIds[size_t(j - 1)] = addRightItem(rights, f.right[size_t(j - 1)], j, voprosid);
    const QStringList& letters = letterList();
    for (int i = 1; i <= n; ++i) {
        const QString chosen = f.letters[size_t(i - 1)].toLower().trimmed();
        int k = 0;
        // Only the letters of filled right items can match: with m = 3 the letter г, entry 4, is
        // not found and k stays 0. Entry 0, the blank, is left out of the search.
        for (int e = 1; e <= m; ++e) {
            if (letters[e] == chosen) {
                k = e;
                break;
            }
        }
        // A left item without a usable letter still gets a key row, paired with the first right
        // item and marked wrong. With no right items at all there is nothing to name and no key
        // row is written.
        if (k > 0)
            insertKey(maindb, K4, {id, num(leftIds[size_t(i - 1)]), num(rightIds[size_t(k - 1)]), num(1), num(1)});
        else if (m > 0)
            insertKey(maindb, K4, {id, num(leftIds[size_t(i - 1)]), num(rightIds[0]), num(0), num(1)});
    }
    // Pairs every right item with the first left one as wrong, so that a right item no letter
    // chose is still named by a key row. With n = 2 and m = 3 the question ends up with 2 + 3 = 5
    // key rows. readAnswers asks for pravilnost=True and does not see these pairs.
    if (n > 0) {
        for (int j = 1; j <= m; ++j)
            insertKey(maindb, K4, {id, num(leftIds[0]), num(rightIds[size_t(j - 1)]), num(0), num(1)});
    }
}

// Writes two sets of key rows: one per item, marked wrong, then one per filled position, marked
// right and naming the chosen item. With three items and positions 2 and 3, three wrong rows are
// followed by item 2 with pornomer 1 and item 3 with pornomer 2. An item chosen in two positions
// gets two right rows.
void storeSequence(db::Database& maindb, DataSource& answers, qint32 voprosid, const AnswerFrames& f)
{
    const QString id = num(voprosid);
    const db::Value placeholder =
        freshAnswers(maindb, answers, QStringLiteral("delete  from alotveti where alotveti.voprosid=") % id,
                     QStringLiteral("select * from alotveti where alotveti.voprosid=") % id,
                     QStringLiteral("select min (sootvetid) as soot from  sootveti "));
    const int n = kol5(f);
    const int k = kol5prav(f);
    std::array<qint32, sequenceSlots> itemIds{};
    for (int i = 1; i <= n; ++i)
        itemIds[size_t(i - 1)] = addAnswer(answers, f.items[size_t(i - 1)], i, voprosid);
    // These rows carry pornomer 1 whatever the item, so only pravilnost tells them from the row of
    // the first position.
    for (int i = 1; i <= n; ++i)
        insertKey(maindb, K5, {id, num(itemIds[size_t(i - 1)]), sqlValue(placeholder), num(0), num(1), num(1)});
    for (int p = 1; p <= k; ++p) {
        const std::optional<qint32> c = wholeNumber(f.positions[size_t(p - 1)], false);
        if (!c)
            typeMismatch();
        // A position naming an item beyond the filled ones has no item of this question to name.
        if (*c < 1 || *c > n)
            continue;
        insertKey(maindb, K5, {id, num(itemIds[size_t(*c - 1)]), sqlValue(placeholder), num(1), num(1), num(p)});
    }
}

} // namespace

// The index of an entry is the sonum of the right item it stands for, so б is item 2. Entry 0 is
// the blank choice and keeps the letters counting from 1; the order must not change, since stored
// numbers are turned back into letters through it.
const QStringList& letterList()
{
    static const QStringList l{QStringLiteral(" "), QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"),
                               QStringLiteral("г"), QStringLiteral("д"), QStringLiteral("е")};
    return l;
}

// Entry i is the text of number i, with the blank at 0, so a stored alnum of 3 picks the text 3.
const QStringList& positionList()
{
    static const QStringList l = [] {
        QStringList p{QStringLiteral(" ")};
        for (int i = 1; i <= 9; ++i)
            p << num(i);
        return p;
    }();
    return l;
}

bool isFilled(const QString& text)
{
    // Windows-1251 gives codes below 14 only to U+0000..U+000D; every other character has a code of
    // 14 or more there, or is written as "?" (63).
    for (const QChar c : text) {
        // A text of only tabs and line breaks (codes 9, 10 and 13) is therefore unfilled, while a
        // single space (32) counts as filled.
        if (c.unicode() >= 14)
            return true;
    }
    return false;
}

// Gives the length of the filled run at the start, not the number of filled boxes: a, empty, c
// gives 1, and the third box is neither checked nor stored. trimmed is for boxes whose blank entry
// is a space, which isFilled would otherwise take for content.
int countFilled(const QString* boxes, int count, bool trimmed)
{
    for (int i = 0; i < count; ++i) {
        if (!isFilled(trimmed ? boxes[i].trimmed() : boxes[i]))
            return i;
    }
    return count;
}

namespace
{
template <size_t N> int countChoices(const std::array<ChoiceSlot, N>& group)
{
    // countFilled needs the strings side by side, so the texts are gathered into an array first.
    std::array<QString, N> texts;
    for (size_t i = 0; i < N; ++i)
        texts[i] = group[i].text;
    return countFilled(texts.data(), int(N));
}
} // namespace

int kol1(const AnswerFrames& f)
{
    return countChoices(f.single);
}
int kol2(const AnswerFrames& f)
{
    return countChoices(f.multiple);
}
int kol3(const AnswerFrames& f)
{
    return countFilled(f.textanswer.data(), textSlots);
}
int kol4al(const AnswerFrames& f)
{
    return countFilled(f.left.data(), leftSlots);
}
// Counted apart from the left side, so the two sides of a matching question may differ in length.
int kol4so(const AnswerFrames& f)
{
    return countFilled(f.right.data(), rightSlots);
}
int kol5(const AnswerFrames& f)
{
    return countFilled(f.items.data(), sequenceSlots);
}
// Trimming is needed here because entry 0 of positionList is a space and means that no item is
// chosen.
int kol5prav(const AnswerFrames& f)
{
    return countFilled(f.positions.data(), sequenceSlots, true);
}

// Blank text gives 0 or no value, as emptyIsZero says. Otherwise the trimmed text must be a whole
// decimal number that fits 32 bits: -3 is accepted, while 1.5 and 3000000000 give no value.
std::optional<qint32> wholeNumber(const QString& text, bool emptyIsZero)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyIsZero ? std::optional<qint32>(0) : std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return qint32(v);
}

// Reports the first bad box, or nothing when the frames can be stored. It looks only at the frame
// of this tipotvet and at the slots the store would use, so its counts must stay the same as those
// in the store routines.
std::optional<InvalidBox> validateFrames(const AnswerFrames& f, int tipotvet)
{
    auto tooLong = [](const QString& control, const QString& what, const QString& text) -> std::optional<InvalidBox> {
        // A text of exactly textLimit characters passes; size() counts UTF-16 units.
        if (text.size() <= textLimit)
            return std::nullopt;
        return InvalidBox{control, QStringLiteral("%1: текст длиннее %2 символов (%3). Сократите его; вопрос не "
                                                  "сохранён.")
                                       .arg(what)
                                       .arg(textLimit)
                                       .arg(text.size())};
    };
    // Control names count from 0 and messages from 1: the first slot of group 1 is rtbalotvet1_0
    // for the text, txtalotvet1_0 for the number, and Ответ 1 for the user.
    auto choices = [&](const auto& boxes, int n, int group) -> std::optional<InvalidBox> {
        for (int i = 0; i < n; ++i) {
            const QString what = QStringLiteral("Ответ %1").arg(i + 1);
            if (auto bad = tooLong(QStringLiteral("rtbalotvet%1_%2").arg(group).arg(i), what, boxes[size_t(i)].text))
                return bad;
            // A blank number passes, because storeChoices stores it as 0.
            if (!wholeNumber(boxes[size_t(i)].number, true))
                return InvalidBox{QStringLiteral("txtalotvet%1_%2").arg(group).arg(i),
                                  QStringLiteral("Ответ %1: в поле номера должно быть целое число, а не «%2». "
                                                 "Вопрос не сохранён.")
                                      .arg(i + 1)
                                      .arg(boxes[size_t(i)].number)};
        }
        return std::nullopt;
    };
    // word carries its own %1, filled here with the 1-based slot number.
    auto texts = [&](const auto& boxes, int n, const QString& group, const QString& word) -> std::optional<InvalidBox> {
        for (int i = 0; i < n; ++i) {
            if (auto bad = tooLong(QStringLiteral("%1_%2").arg(group).arg(i), word.arg(i + 1), boxes[size_t(i)]))
                return bad;
        }
        return std::nullopt;
    };
    switch (tipotvet) {
    case answertype::single:
        return choices(f.single, kol1(f), 1);
    case answertype::multiple:
        return choices(f.multiple, kol2(f), 2);
    case answertype::textanswer:
        return texts(f.textanswer, kol3(f), QStringLiteral("rtbalotvet3"), QStringLiteral("Ответ %1"));
    case answertype::matching:
        if (auto bad = texts(f.left, kol4al(f), QStringLiteral("rtbalotvet4"), QStringLiteral("Левый элемент %1")))
            return bad;
        // Right items are named by letter: j = 1 is control rtbsootvet4_1 and letter б. The chosen
        // letters are not checked, since storeMatching takes an unknown one as no choice.
        for (int j = 0; j < kol4so(f); ++j) {
            if (auto bad = tooLong(QStringLiteral("rtbsootvet4_%1").arg(j),
                                   QStringLiteral("Правый элемент «%1)»").arg(letterList()[j + 1]), f.right[size_t(j)]))
                return bad;
        }
        return std::nullopt;
    case answertype::sequence:
        if (auto bad = texts(f.items, kol5(f), QStringLiteral("rtbalotvet5"), QStringLiteral("Элемент %1")))
            return bad;
        // Only the form of the number is checked. A number outside the filled items passes and is
        // skipped by storeSequence.
        for (int p = 0; p < kol5prav(f); ++p) {
            if (!wholeNumber(f.positions[size_t(p)], false))
                return InvalidBox{QStringLiteral("cboredprav5_%1").arg(p),
                                  QStringLiteral("Позиция %1 последовательности: нужен номер элемента. Вопрос не "
                                                 "сохранён.")
                                      .arg(p + 1)};
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void DynasetSource::refresh()
{
    // The old set is dropped before the new one is opened. If opening raises, rs_ stays empty and
    // the next addRecord tries again.
    rs_.reset();
    rs_ = db_.openRecordset(sql_, db::RecordsetType::Dynaset, db::option::seeChanges);
}

qint32 DynasetSource::addRecord(const QList<QPair<QString, db::Value>>& values, const QString& idField)
{
    if (!rs_)
        refresh();
    // The fields are set between addNew and update. The id is not among the values; the database
    // assigns it, and it is read back below.
    rs_->addNew();
    for (const auto& [field, value] : values)
        rs_->setValue(field, value);
    rs_->update();
    // The set held none of the question's rows when the store began, and new rows join it at its
    // end: the last record is the one just added.
    rs_->moveLast();
    return rs_->value(idField).toLong();
}

// frames is not const because the choice kinds write 0 into empty number boxes. datvoprsootvet is
// used by matching questions only. When no slot is filled, the old answers are still deleted and
// none take their place.
void recalotvet(db::Database& maindb, DataSource& datvopralotvet, DataSource& datvoprsootvet, qint32 voprosid,
                int tipotvet, AnswerFrames& frames)
{
    switch (tipotvet) {
    case answertype::single:
        storeChoices(
            maindb, datvopralotvet, voprosid, frames.single, kol1(frames),
            QStringLiteral("delete  from alotveti where alotveti.voprosid="),
            QStringLiteral("select alotvetid, voprosid, alotvet, alnum from alotveti where alotveti.voprosid="));
        break;
    case answertype::multiple:
        storeChoices(maindb, datvopralotvet, voprosid, frames.multiple, kol2(frames),
                     QStringLiteral("delete from alotveti where alotveti.voprosid="),
                     QStringLiteral("select * from alotveti where alotveti.voprosid="));
        break;
    case answertype::textanswer:
        storeTexts(maindb, datvopralotvet, voprosid, frames);
        break;
    case answertype::matching:
        storeMatching(maindb, datvopralotvet, datvoprsootvet, voprosid, frames);
        break;
    case answertype::sequence:
        storeSequence(maindb, datvopralotvet, voprosid, frames);
        break;
    // An unknown tipotvet leaves the stored rows as they are, in step with validateFrames, which
    // reports nothing for it.
    default:
        break;
    }
}

// Gives line ends as CR LF in two passes: the first puts a CR before every LF, the second turns
// each pair of CRs into one. A bare LF becomes CR LF, and CR LF becomes CR CR LF and then CR LF
// again, so text already in that form is unchanged. A lone CR stays.
QString normaliseText(const QString& text)
{
    QString lf;
    lf.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            lf += QLatin1String("\r\n");
        else
            lf += c;
    }
    QString out;
    out.reserve(lf.size());
    for (qsizetype i = 0; i < lf.size(); ++i) {
        if (lf[i] == QLatin1Char('\r') && i + 1 < lf.size() && lf[i + 1] == QLatin1Char('\r')) {
            out += QLatin1Char('\r');
            ++i; // the pair became one; the scan goes on after it
            continue;
        }
        out += lf[i];
    }
    return out;
}

namespace
{

// Walks a set as the display does: nothing when it is empty, else from its first row on.
template <class F> void walk(db::Database& maindb, const QString& sql, F&& onRow)
{
    auto rs = maindb.openRecordset(sql, db::RecordsetType::Dynaset, db::option::seeChanges);
    if (rs->eof())
        return;
    rs->moveLast();
    rs->moveFirst();
    // k is the place of the row in the set, not its stored slot number: rows with alnum 1 and 3
    // arrive as k 1 and 2.
    for (int k = 1; !rs->eof(); ++k, rs->moveNext())
        onRow(*rs, k);
}

// Null becomes an empty box, and line ends are brought to CR LF.
QString textOf(const db::Value& v)
{
    return v.isNull() ? QString() : normaliseText(v.toText());
}

template <size_t N>
void readChoices(db::Database& maindb, const QString& id, std::array<ChoiceSlot, N>& group, bool exclusive, int& filled,
                 QStringList& failures)
{
    walk(maindb,
         QStringLiteral("select vopr_alotveti.pravilnost, alotveti.alotvet, alotveti.alnum, vopr_alotveti.pornomer "
                        "from vopr_alotveti, alotveti where alotveti.alotvetid=vopr_alotveti.alotvetid and "
                        "vopr_alotveti.voprosid=") %
             id % QStringLiteral(" order by alotveti.alnum"),
         [&](db::Recordset& rs, int k) {
             // A row beyond the last box is noted and skipped, and the walk goes on, so each
             // surplus row adds a failure while the boxes already filled are kept.
             if (k > int(N)) {
                 failures << missingSlot(k - 1);
                 return;
             }
             ChoiceSlot& s = group[size_t(k - 1)];
             s.text = textOf(rs.value(QStringLiteral("alotvet")));
             filled = k;
             const db::Value right = rs.value(QStringLiteral("pravilnost"));
             if (!right.isNull() && right.toBool()) {
                 // Only one slot of an exclusive group may be marked. If rows 1 and 3 are both
                 // stored as right, the later one wins and only slot 3 stays marked.
                 if (exclusive) {
                     for (ChoiceSlot& other : group)
                         other.right = false;
                 }
                 s.right = true;
             }
             const db::Value pornomer = rs.value(QStringLiteral("pornomer"));
             // Null leaves the box empty while a stored 0 shows as 0; storing the question again
             // turns the empty box into 0.
             s.number = pornomer.isNull() ? QString() : num(pornomer.toLong());
         });
}

// The place of a row in the set decides its box, so sql must bring its own order by slot number.
template <size_t N>
void readItems(db::Database& maindb, const QString& sql, std::array<QString, N>& boxes, const QString& field,
               int& filled, QStringList& failures)
{
    walk(maindb, sql, [&](db::Recordset& rs, int k) {
        if (k > int(N)) {
            failures << missingSlot(k - 1);
            return;
        }
        boxes[size_t(k - 1)] = textOf(rs.value(field));
        filled = k;
    });
}

// A combo of slot `slot` (1-based, `group` of them) given entry `entry` of `entries`.
template <size_t N>
void setEntry(std::array<QString, N>& combos, const db::Value& slotValue, const db::Value& entryValue,
              const QStringList& entries, QStringList& failures)
{
    const qint32 slot = slotValue.toLong();
    const qint32 entry = entryValue.toLong();
    // Slots count from 1 to N. A Null or one outside that range is noted, and no box is touched.
    if (slotValue.isNull() || slot < 1 || slot > int(N)) {
        failures << missingSlot(slot - 1);
        return;
    }
    // Entry 0 is allowed and shows the blank. With the seven entries of letterList a sonum of 7 is
    // out of range: it is noted and the box keeps its content.
    if (entryValue.isNull() || entry < 0 || entry >= entries.size()) {
        failures << invalidEntry();
        return;
    }
    combos[size_t(slot - 1)] = entries[entry];
}

} // namespace

// Fills only the frame and counts of the given tipotvet; the rest keep their initial state. Rows
// that do not fit are gathered in failures instead of raised, so everything that can be shown
// still is.
ShownAnswers readAnswers(db::Database& maindb, qint32 voprosid, int tipotvet)
{
    ShownAnswers out;
    AnswerFrames& f = out.frames;
    const QString id = num(voprosid);
    switch (tipotvet) {
    case answertype::single:
        readChoices(maindb, id, f.single, true, out.single, out.failures);
        break;
    case answertype::multiple:
        readChoices(maindb, id, f.multiple, false, out.multiple, out.failures);
        break;
    case answertype::textanswer:
        readItems(maindb,
                  QStringLiteral("select alotveti.alotvet, alotveti.alnum from vopr_alotveti, alotveti where "
                                 "alotveti.alotvetid=vopr_alotveti.alotvetid and vopr_alotveti.voprosid=") %
                      id % QStringLiteral(" order by alotveti.alnum"),
                  f.textanswer, QStringLiteral("alotvet"), out.textanswer, out.failures);
        break;
    case answertype::matching:
        // The items are read from their own tables and not through vopr_alotveti, where an item
        // may have several key rows and would then appear once for each.
        readItems(maindb,
                  QStringLiteral("select alotveti.alotvetid, alotveti.alotvet from alotveti where alotveti.voprosid=") %
                      id % QStringLiteral(" order by alotveti.alnum"),
                  f.left, QStringLiteral("alotvet"), out.left, out.failures);
        readItems(
            maindb,
            QStringLiteral("select sootveti.sootvetid, sootveti.sootvet  from sootveti where sootveti.voprosid=") % id %
                QStringLiteral(" order by sootveti.sonum"),
            f.right, QStringLiteral("sootvet"), out.right, out.failures);
        walk(maindb,
             QStringLiteral("select vopr_alotveti.alotvetid, alotveti.alnum, vopr_alotveti.sootvetid, sootveti.sonum "
                            "from vopr_alotveti, alotveti, sootveti where alotveti.alotvetid=vopr_alotveti.alotvetid "
                            "and sootveti.sootvetid=vopr_alotveti.sootvetid and vopr_alotveti.voprosid=") %
                 id % QStringLiteral(" and vopr_alotveti.pravilnost=True order by alotveti.alnum"),
             [&](db::Recordset& rs, int) {
                 // alnum picks the box and sonum the letter: alnum 2 with sonum 3 puts в into the
                 // second box.
                 setEntry(f.letters, rs.value(QStringLiteral("alnum")), rs.value(QStringLiteral("sonum")), letterList(),
                          out.failures);
             });
        break;
    case answertype::sequence:
        readItems(maindb,
                  QStringLiteral("select alotveti.alotvetid, alotveti.alotvet from alotveti where alotveti.voprosid=") %
                      id % QStringLiteral(" order by alotveti.alnum"),
                  f.items, QStringLiteral("alotvet"), out.items, out.failures);
        // The filter on pravilnost matters: the wrong rows written by storeSequence carry pornomer
        // 1 and would overwrite the first position. A right row with pornomer 1 and alnum 2 puts 2
        // into the first box.
        walk(maindb,
             QStringLiteral("select  vopr_alotveti.pornomer, alotveti.alotvetid, alotveti.alnum from alotveti, "
                            "vopr_alotveti where vopr_alotveti.alotvetid=alotveti.alotvetid and "
                            "vopr_alotveti.voprosid=") %
                 id % QStringLiteral(" and vopr_alotveti.pravilnost=True order by vopr_alotveti.pornomer"),
             [&](db::Recordset& rs, int) {
                 setEntry(f.positions, rs.value(QStringLiteral("pornomer")), rs.value(QStringLiteral("alnum")),
                          positionList(), out.failures);
             });
        break;
    default:
        break;
    }
    return out;
}

} // namespace editor
