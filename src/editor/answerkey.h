#pragma once

// A question's answers and answer key: the contents of the editor's five answer frames, how they
// are stored in alotveti, sootveti and vopr_alotveti (recalotvet), and how the stored rows are
// read back into the frames for display. Readers elsewhere (appeal view, statistics, the text
// writer, export, the word-processor copy) rely on the rows exactly as written here, and the
// testing stations record answers by the positions alnum and sonum.

#include "core/catalogue.h"
#include "platform/db/engine.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace editor
{

// answertype, the values of voprosi.tipotvet.
namespace answertype
{
constexpr int single = 1;
constexpr int multiple = 2;
constexpr int textanswer = 3;
constexpr int matching = 4;
constexpr int sequence = 5;
} // namespace answertype

// questionkind, the values of voprosi.tipvopros (empty counts as plain).
namespace questionkind
{
constexpr int plain = 0;
constexpr int linked = 1;
constexpr int picture = 2;
} // namespace questionkind

constexpr int singleSlots = 8;
constexpr int multipleSlots = 9;
constexpr int textSlots = 7;
constexpr int leftSlots = 5;
constexpr int rightSlots = 6;
constexpr int sequenceSlots = 9;
constexpr int textLimit = core::catalogue::textColumnLimit;

// The entries of the matching key combos: a blank, then the letter of right-hand item k.
const QStringList& letterList();
// The entries of the sequence position combos: a blank, then item numbers 1 to 9.
const QStringList& positionList();

// One answer of a single or multiple choice frame: its box, its option button or check box, and
// its number box (the number the author gives it; the testing station reads it).
struct ChoiceSlot {
    QString text;
    bool right = false;
    QString number = QStringLiteral("0");
};

// What the five frames hold, slot i of a group at index i - 1. Combo groups hold the combo's text.
struct AnswerFrames {
    std::array<ChoiceSlot, singleSlots> single;
    std::array<ChoiceSlot, multipleSlots> multiple;
    std::array<QString, textSlots> textanswer;
    std::array<QString, leftSlots> left;          // matching left-hand items (rtbalotvet4)
    std::array<QString, leftSlots> letters;       // their letter combos (cboredprav4)
    std::array<QString, rightSlots> right;        // matching right-hand items (rtbsootvet4)
    std::array<QString, sequenceSlots> items;     // sequence items (rtbalotvet5)
    std::array<QString, sequenceSlots> positions; // position combos (cboredprav5)
};

// A box counts as filled when it holds a character whose Windows-1251 code is 14 or more: blanks
// fill a box, tabs and line breaks alone do not. A character the code page lacks is written there
// as "?" and so fills the box too.
bool isFilled(const QString& text);
// The number of leading filled boxes (boxes after the first unfilled one do not count).
int countFilled(const QString* boxes, int count, bool trimmed = false);

// The counts of the kol procedures for a frame.
int kol1(const AnswerFrames& f);
int kol2(const AnswerFrames& f);
int kol3(const AnswerFrames& f);
int kol4al(const AnswerFrames& f);
int kol4so(const AnswerFrames& f);
int kol5(const AnswerFrames& f);
int kol5prav(const AnswerFrames& f);

// A whole number as the number boxes take it: blanks around it allowed, an empty box is 0.
std::optional<qint32> wholeNumber(const QString& text, bool emptyIsZero);

// A box whose content cannot be stored: which control (its objectName) and what to tell the user.
struct InvalidBox {
    QString control;
    QString message;
};

// Checks the boxes that a store of this answer type would write, before anything is written.
std::optional<InvalidBox> validateFrames(const AnswerFrames& f, int tipotvet);

// What the store needs of a data control: a record source it can be pointed at and refreshed,
// and the adding of one record with the id the database gave it read back.
class DataSource
{
  public:
    virtual ~DataSource() = default;
    virtual void setRecordSource(const QString& sql) = 0;
    virtual void refresh() = 0;
    virtual qint32 addRecord(const QList<QPair<QString, db::Value>>& values, const QString& idField) = 0;
};

// A data source over a database the caller holds open.
class DynasetSource : public DataSource
{
  public:
    explicit DynasetSource(db::Database& database) : db_(database) {}
    void setRecordSource(const QString& sql) override { sql_ = sql; }
    void refresh() override;
    qint32 addRecord(const QList<QPair<QString, db::Value>>& values, const QString& idField) override;

  private:
    db::Database& db_;
    QString sql_;
    std::unique_ptr<db::Recordset> rs_;
};

// Replaces the answers and key of question voprosid by the contents of the frame of answer type
// tipotvet (nothing for a type outside 1..5). Empty number boxes of the answers stored are set to
// "0" in `frames`, as the window shows them afterwards. Call validateFrames first: a number box
// that holds no whole number raises. Runs inside the caller's transaction when there is one.
void recalotvet(db::Database& maindb, DataSource& datvopralotvet, DataSource& datvoprsootvet, qint32 voprosid,
                int tipotvet, AnswerFrames& frames);

// Text as the display puts it into a box: every line feed becomes CR LF, then every two carriage
// returns in a row become one.
QString normaliseText(const QString& text);

// The stored answers and key of one question, as the display puts them into the frames.
struct ShownAnswers {
    AnswerFrames frames;
    // How many leading slots of each group the rows filled (the boxes the display measures).
    int single = 0, multiple = 0, textanswer = 0, left = 0, right = 0, items = 0;
    // One description per step that addressed a slot or an entry that does not exist.
    QStringList failures;
};

ShownAnswers readAnswers(db::Database& maindb, qint32 voprosid, int tipotvet);

} // namespace editor
