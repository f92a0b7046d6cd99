/*
 * Drives the window in which a test's questions are browsed, added, edited, deleted, renumbered
 * and pasted. The first show opens the main database and one question set; the browse buttons, the
 * grid and the commands move that set's current record, and vopros reads the record into the
 * controls, then measures and stacks them. A save runs the other way: controls are copied into
 * values and frames, checked, passed to saveQuestion, and the grid and display are rebuilt. The
 * mode and the question count decide what is enabled, while voprshown_ keeps the text handlers
 * quiet until a display is complete.
 */
#include "editor/frmred.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "core/startup.h"
#include "editor/questionstore.h"
#include "platform/paths.h"
#include "platform/ui/busy.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/disabledwhile.h"
#include "platform/ui/documentcontainer.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/imagebox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/textbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/updown.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <cmath>

namespace editor
{

namespace
{

// The stacked columns of the answer frames.
enum Column { singleColumn = 1, multipleColumn, textColumn, leftColumn, sequenceColumn, rightColumn };

constexpr int margin = 30;    // added to the measured height of a text
constexpr int rowGap = 50;    // from one box to the next in a column
constexpr int firstRow = 180; // top of the first row of every frame
constexpr int questionTop = 120;
constexpr int linkedTop = 300; // under the link box (0 to 285)

// The measuring width of each column (narrower than some boxes, as the layout was designed).
int panelWidth(int column)
{
    // Widths in twips, used only for measuring. A width below the box's own wraps the text
    // earlier, so the measured height errs towards too tall instead of cutting off a line.
    switch (column) {
    case leftColumn:
        return 3135;
    case rightColumn:
        return 5055;
    default:
        return 8655;
    }
}
constexpr int questionPanelWidth = 9255;

// The height in twips of a text wrapped at `width` twips in the boxes' font, as a panel whose
// height follows its caption takes it; an empty text takes one line.
int textHeightTwips(const QString& text, int width)
{
    const QFontMetrics fm(frmred::boxFont());
    QString t = text;
    // CR LF has to go before the lone CR. In the other order the pair would turn into two line
    // feeds, and "a", CR LF, "b" would count as three lines instead of two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int lines = 0;
    const int widthPx = ui::twipsToPixels(width);
    for (const QString& line : t.split(QLatin1Char('\n'))) {
        // An empty line has no glyphs to measure but still takes up a row. An empty text splits
        // into one empty part and so also ends at one line.
        if (line.isEmpty()) {
            ++lines;
            continue;
        }
        // The height of 1 << 20 pixels is practically unlimited, so the width alone shapes the
        // text. Breaking inside a word is allowed, so that a word longer than the row counts with
        // all the rows it needs.
        const QRect r = fm.boundingRect(QRect(0, 0, widthPx, 1 << 20), Qt::TextWordWrap | Qt::TextWrapAnywhere, line);
        // The measured height need not be an exact multiple of the line spacing, hence the
        // rounding to whole lines: at a spacing of 18 pixels, a height of 53 gives 2.94 and counts
        // as 3.
        lines += qMax(1, int(std::lround(double(r.height()) / fm.lineSpacing())));
    }
    return ui::pixelsToTwips(qMax(1, lines) * fm.lineSpacing());
}

// The store adds its rows through the window's data controls.
class DataControlSource : public DataSource
{
  public:
    // Keeps a reference and owns nothing, so the control must outlive this object; the destructor
    // of the window drops both sources before it detaches the controls.
    explicit DataControlSource(ui::DataControl& control) : c_(control) {}
    void setRecordSource(const QString& sql) override { c_.setRecordSource(sql); }
    void refresh() override { c_.refresh(); }
    qint32 addRecord(const QList<QPair<QString, db::Value>>& values, const QString& idField) override
    {
        return c_.addRecord(values, idField).toLong();
    }

  private:
    ui::DataControl& c_;
};

// Every control and menu item whose enabling the window switches, by state (browsing, adding,
// editing). What acts on the shown question (the browse buttons, edit, delete) is off as well
// while the test has no question. The grid, the memory, paste, renumbering and the exit stay
// usable while adding or editing: a grid click shows another question without leaving the add.
struct StateRow {
    // The objectName of the widget or action. applyState looks it up and uses the result without a
    // check, so a control that is renamed must be renamed here too.
    const char* name;
    // Selects the lookup: a QAction is no QWidget, so one search by name cannot find both kinds.
    bool isMenuItem;
    std::array<bool, 3> enabled; // indexed by frmred::Mode
    bool needsQuestion;
};
// The enabled arrays are indexed by the number of the mode. Reordering Mode would silently shift
// the meaning of the whole table, so the build stops instead.
static_assert(int(frmred::Mode::browsing) == 0 && int(frmred::Mode::adding) == 1 && int(frmred::Mode::editing) == 2);
constexpr bool item = true, control = false;
constexpr bool withQuestion = true, anyTest = false;
constexpr std::array<bool, 3> browsingOnly{true, false, false}, editingOnly{false, true, true},
    everyState{true, true, true};
// One row a line, so that a control's enabling reads across.
// clang-format off
constexpr StateRow stateTable[] = {
    {"fraredvopr", control, editingOnly, anyTest},
    {"fraredtip4otvet", control, editingOnly, anyTest},
    {"fraredtip5otvet", control, editingOnly, anyTest},
    {"cboredvoprtip", control, editingOnly, anyTest},
    {"cboredoletip", control, editingOnly, anyTest},
    {"txtredvoprnum", control, editingOnly, anyTest},
    {"chkredvoprmetka", control, editingOnly, anyTest},
    {"cmdredvoprfirst", control, browsingOnly, withQuestion},
    {"cmdredvoprprevious", control, browsingOnly, withQuestion},
    {"cmdredvoprnext", control, browsingOnly, withQuestion},
    {"cmdredvoprlast", control, browsingOnly, withQuestion},
    {"flxredvoprnum", control, everyState, anyTest},
    {"mnuredvoprosadd", item, browsingOnly, anyTest},
    {"mnuredvoprosedit", item, browsingOnly, withQuestion},
    {"mnuredvoprosdelete", item, browsingOnly, withQuestion},
    {"mnuredvoprosupdate", item, editingOnly, anyTest},
    {"mnuredvoproscancel", item, editingOnly, anyTest},
    {"mnuredvoprosolelink", item, editingOnly, anyTest},
    {"mnuredvoprospaste", item, everyState, anyTest},
    {"mnuredvoprmemadd", item, everyState, anyTest},
    {"mnuredvoprmemdel", item, everyState, anyTest},
    {"mnuredvoprmemclear", item, everyState, anyTest},
    {"mnuredservicenumvopr", item, everyState, anyTest},
    {"mnuredexit", item, everyState, anyTest},
};
// clang-format on

const QString renumberMessage =
    QStringLiteral("Перенумерация прошла успешно. Вопросы имеют последовательные номера, начиная с 1.");

} // namespace

// Builds the controls, then wires them. No database is opened here: that waits for the first show,
// but dbconnect has to run before it, because it hands the engine the workgroup file and the owner
// account that opening a database relies on.
frmred::frmred(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmred"));
    setWindowTitle(QStringLiteral("Редактор вопросов"));
    buildMenus();
    auto* central = new QWidget(this);
    central->setFont(ui::dialogFont());
    setCentralWidget(central);
    buildQuestionArea(central);
    buildBrowseStrip(central);
    buildKeyRows(central);
    chainTabOrder();
    // Needs the finished controls: it looks up menu items by name and connects to the control
    // pointers directly, so it has to follow the build steps.
    connectControls();
    // Load.
    core::runGuarded([] { core::dbconnect(); });
}

frmred::~frmred()
{
    // Record sets go before the database they were opened on.
    alotvetSource_.reset();
    sootvetSource_.reset();
    // The controls were lent a plain pointer to maindb_ in activate. They outlive this
    // destructor's body, so the pointer is withdrawn before maindb_ is destroyed below.
    datvopralotvet->shareDatabase(nullptr);
    datvoprsootvet->shareDatabase(nullptr);
    questions_.reset();
    maindb_.reset();
}

// Gives null when no action bears the name; the callers here use the result as it comes, so the
// names in connectControls and stateTable must match those given when the menus are built.
QAction* frmred::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

void frmred::connectControls()
{
    using core::connectGuarded;
    auto onItem = [this](const char* name, void (frmred::*handler)()) {
        connectGuarded(menuItem(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    onItem("mnuredexit", &frmred::mnuredexitClick);
    onItem("mnuredvoprosedit", &frmred::redvoprosedit);
    onItem("mnuredvoprosadd", &frmred::redvoprosadd);
    onItem("mnuredvoprospaste", &frmred::mnuredvoprospasteClick);
    onItem("mnuredvoprosdelete", &frmred::redvoprosdelete);
    onItem("mnuredvoprosolelink", &frmred::redvoproslink);
    onItem("mnuredvoprosupdate", &frmred::redvopropsupdate);
    onItem("mnuredvoproscancel", &frmred::redvoproscancel);
    onItem("mnuredvoprmemadd", &frmred::mnuredvoprmemaddClick);
    onItem("mnuredvoprmemdel", &frmred::mnuredvoprmemdelClick);
    onItem("mnuredvoprmemclear", &frmred::mnuredvoprmemclearClick);
    onItem("mnuredservicenumvopr", &frmred::mnuredservicenumvoprClick);

    connectGuarded(cmdredvoprfirst, &QPushButton::clicked, this, &frmred::cmdredvoprfirstClick);
    connectGuarded(cmdredvoprprevious, &QPushButton::clicked, this, &frmred::cmdredvoprpreviousClick);
    connectGuarded(cmdredvoprnext, &QPushButton::clicked, this, &frmred::cmdredvoprnextClick);
    connectGuarded(cmdredvoprlast, &QPushButton::clicked, this, &frmred::cmdredvoprlastClick);
    connectGuarded(flxredvoprnum, &ui::FlexGrid::click, this, &frmred::flxredvoprnumClick);
    // A user's choice raises Click even for the entry already chosen; a procedure that sets the
    // entry calls the handler itself.
    connectGuarded(cboredoletip, &QComboBox::activated, this, &frmred::cboredoletipClick);
    connectGuarded(cboredvoprtip, &QComboBox::activated, this, &frmred::cboredvoprtipClick);

    connectGuarded(rtbredvopros, &QPlainTextEdit::textChanged, this, &frmred::questionChanged);
    auto onBoxes = [this](auto& boxes, int column) {
        for (int i = 0; i < int(boxes.size()); ++i)
            connectGuarded(boxes[size_t(i)], &QPlainTextEdit::textChanged, this,
                           [this, column, i] { boxChanged(column, i); });
    };
    // The signal carries no hint of its sender's place, so the column and index are bound into the
    // handler. The boxes of textColumn are not connected: their heights do not follow the typing,
    // and boxChanged ignores that column.
    onBoxes(rtbalotvet1, singleColumn);
    onBoxes(rtbalotvet2, multipleColumn);
    onBoxes(rtbalotvet4, leftColumn);
    onBoxes(rtbsootvet4, rightColumn);
    onBoxes(rtbalotvet5, sequenceColumn);
    // Option buttons of the single choice frame: at most one selected.
    for (QRadioButton* o : optalotvet1) {
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            // Unchecking the others below raises toggled again with false; returning here ends the
            // chain after one step.
            if (!on)
                return;
            for (QRadioButton* other : optalotvet1) {
                if (other != o)
                    other->setChecked(false);
            }
        });
    }
}

void frmred::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Activate belongs to the opening of the window, not to every return of the focus to it.
    if (activated_)
        return;
    // Set before the call, so that neither a show event arriving while activate runs nor a later
    // one after it failed starts the opening a second time.
    activated_ = true;
    core::runGuarded([this] { activate(); });
}

// Opens the window's data and shows the first question. The combos must have their entries before
// the display selects one by index, the controls must share the connection before the sources are
// made on them, and the grid must have its cells before showCurrent highlights one.
void frmred::activate()
{
    // The five answer frames take turns in one place, since cboredvoprtipClick shows one at a
    // time; all get the first frame's rectangle.
    const QRect first = twipsOf(fraredtip[0]);
    for (int t = 1; t < 5; ++t)
        placeTwips(fraredtip[size_t(t)], first.left(), first.top(), first.width(), first.height());
    // Only the first row of every column is placed here. stack derives the later rows from the row
    // above, so this top is the anchor for the rest.
    for (QWidget* w : std::initializer_list<QWidget*>{
             optalotvet1[0], rtbalotvet1[0], txtalotvet1[0], udalotvet1[0], chkalotvet2[0], rtbalotvet2[0],
             txtalotvet2[0], udalotvet2[0], rtbalotvet3[0], lblredalmetka4[0], rtbalotvet4[0], lblredsometka4[0],
             rtbsootvet4[0], lblredalmetka5[0], rtbalotvet5[0]})
        moveTopTwips(w, firstRow);
    // Entry 0 is the blank in both kinds of combo. clearrtb selects it, and showFrames falls back
    // to it, so the lists must keep the blank in front.
    for (QComboBox* c : cboredprav4) {
        c->clear();
        c->addItems(letterList());
    }
    for (QComboBox* c : cboredprav5) {
        c->clear();
        c->addItems(positionList());
    }
    // Browsing a test without questions, until the question set says otherwise.
    setMode(Mode::browsing);

    const core::Globals& g = core::globals();
    workspace_ = &db::Engine::instance().defaultWorkspace();
    maindb_ = workspace_->openDatabase(g.dsn);
    // The data controls name the main database and work through the window's own connection to
    // it, so that the rows they add belong to the save's transaction.
    for (ui::DataControl* d : {datvopralotvet, datvoprsootvet}) {
        d->setDatabaseName(g.dsn);
        d->setOptions(db::option::seeChanges);
        d->shareDatabase(maindb_.get());
    }
    alotvetSource_ = std::make_unique<DataControlSource>(*datvopralotvet);
    sootvetSource_ = std::make_unique<DataControlSource>(*datvoprsootvet);
    setWindowTitle(QStringLiteral("Редактор вопросов - ") + g.curscenario);

    questions_ = openQuestionSet(*maindb_, questionSetSql(g.curscenarioid));
    voprcount_ = countQuestions(*questions_);
    // An empty set has no first record to move to; the display copes with that case through
    // voprcount_.
    if (voprcount_)
        questions_->moveFirst();
    flxredvoprnumfill();
    showCurrent();
}

void frmred::setMode(Mode mode)
{
    mode_ = mode;
    applyState();
}

// Combines the mode's column with the need for a question. While browsing an empty test,
// mnuredvoprosadd is on, as it needs no question, but mnuredvoprosedit is off although its
// browsing entry is true. Call it again whenever mode_ or voprcount_ changes.
void frmred::applyState()
{
    const bool hasQuestion = voprcount_ > 0;
    for (const StateRow& row : stateTable) {
        const bool on = row.enabled[size_t(mode_)] && (!row.needsQuestion || hasQuestion);
        const QString name = QString::fromLatin1(row.name);
        if (row.isMenuItem)
            menuItem(name)->setEnabled(on);
        else
            findChild<QWidget*>(name)->setEnabled(on);
    }
}

// Browsing.

void frmred::flxredvoprnumfill()
{
    // Repainting is held back while the columns change, and must be switched on again below.
    flxredvoprnum->setRedraw(false);
    flxredvoprnum->setCols(voprcount_);
    flxredvoprnum->setRow(0);
    // Cells are numbered by place in the set, not by numvopr: the question in column 4 is always
    // shown as 5, whatever number the author gave it.
    for (int k = 1; k <= voprcount_; ++k) {
        flxredvoprnum->setColWidth(k - 1, 400);
        flxredvoprnum->setTextMatrix(0, k - 1, QString::number(k));
    }
    if (voprcount_ > 0)
        flxredvoprnum->setCol(voprcount_ - 1);
    flxredvoprnum->setRedraw(true);
    // A grid with cells sets the browsing state, also under an add or an edit (the paste's).
    if (voprcount_ > 0)
        setMode(Mode::browsing);
}

// Displays the set's current record, so callers position the set first. Clearing voprshown_ makes
// boxChanged and questionChanged return at once; otherwise filling the boxes would measure and
// restack the column at each change. vopros sets the flag again at its end.
void frmred::showCurrent()
{
    voprshown_ = false;
    vopros();
}

// None of the four browse handlers checks for an empty set, because stateTable disables their
// buttons when the test has no question.
void frmred::cmdredvoprfirstClick()
{
    questions_->moveFirst();
    showCurrent();
}

void frmred::cmdredvoprlastClick()
{
    questions_->moveLast();
    showCurrent();
}

void frmred::cmdredvoprnextClick()
{
    questions_->moveNext();
    // Stepping past the last record leaves no current one. At question 3 of 3, moveNext reaches
    // the end and movePrevious returns to 3, so the last question simply stays on show.
    if (questions_->eof())
        questions_->movePrevious();
    showCurrent();
}

void frmred::cmdredvoprpreviousClick()
{
    questions_->movePrevious();
    // The mirror case at the front: from question 1 the set runs before its first record and is
    // brought back to 1.
    if (questions_->bof())
        questions_->moveNext();
    showCurrent();
}

void frmred::flxredvoprnumClick()
{
    // The grid stays enabled in all modes, also in an empty test, so this handler has to make the
    // check that the browse buttons leave to stateTable.
    if (voprcount_ == 0)
        return;
    // move counts from the current record, so the set is first taken to its start; column 4 then
    // lands on the fifth question.
    questions_->moveFirst();
    questions_->move(flxredvoprnum->col());
    showCurrent();
}

void frmred::mnuredexitClick()
{
    core::switchwindow(core::WindowId::frmmenu);
}

// Display.

bool frmred::displayStep(const std::function<void()>& step)
{
    // The display reports a failing step and goes on with the next one.
    try {
        step();
        return true;
    } catch (const db::Error& e) {
        ui::prompt().message(e.description());
    } catch (const ui::DocumentContainer::LinkError&) {
        // The container's own failure: reset it, no message.
        Oleredvopros->close();
    } catch (const std::exception& e) {
        ui::prompt().message(QString::fromLocal8Bit(e.what()));
    }
    // vopros ignores this result: a field that failed keeps its cleared or earlier content while
    // the rest of the question is still displayed.
    return false;
}

void frmred::clearrtb()
{
    rtbredvopros->clear();
    txtredvoprnum->clear();
    chkredvoprmetka->setChecked(false);
    for (int i = 0; i < singleSlots; ++i) {
        rtbalotvet1[i]->clear();
        optalotvet1[i]->setChecked(false);
        // The number box and its spin are reset together so that they agree; "0" is also what an
        // unused ChoiceSlot holds.
        txtalotvet1[i]->setText(QStringLiteral("0"));
        udalotvet1[i]->setValue(0);
    }
    for (int i = 0; i < multipleSlots; ++i) {
        rtbalotvet2[i]->clear();
        chkalotvet2[i]->setChecked(false);
        txtalotvet2[i]->setText(QStringLiteral("0"));
        udalotvet2[i]->setValue(0);
    }
    for (ui::TextBox* b : rtbalotvet3)
        b->clear();
    for (int i = 0; i < leftSlots; ++i) {
        rtbalotvet4[i]->clear();
        cboredprav4[i]->setCurrentIndex(0);
    }
    for (ui::TextBox* b : rtbsootvet4)
        b->clear();
    for (int i = 0; i < sequenceSlots; ++i) {
        rtbalotvet5[i]->clear();
        cboredprav5[i]->setCurrentIndex(0);
    }
}

// Fills the window from the set's current record, each part in its own displayStep so that one
// failure does not stop the others. The record's type and kind are read first, because the later
// steps choose their controls by curtipotvet_ and curtipvopros_.
void frmred::vopros()
{
    // showFrames writes only as many boxes as there are stored rows, so the previous question's
    // answers have to be gone before it runs.
    displayStep([this] { clearrtb(); });
    // Stays 0 in an empty test; the label then reads 0 of 0 and no grid cell is highlighted.
    int position = 0;
    if (voprcount_ == 0) {
        // Nothing left to browse, edit or delete.
        applyState();
    } else {
        db::Recordset& q = *questions_;
        // The set counts its records from 0, while the label and voprpos_ count from 1.
        displayStep([&] { position = q.absolutePosition() + 1; });
        displayStep([&] {
            const db::Value kind = q.value(QStringLiteral("tipvopros"));
            // Both a null and an empty tipvopros mean a plain question, which is kind 0.
            curtipvopros_ = kind.isNull() || kind.toText().isEmpty() ? 0 : kind.toLong();
            curtipotvet_ = q.value(QStringLiteral("tipotvet")).toLong();
            curvoprosid_ = q.value(QStringLiteral("voprosid")).toLong();
            curnumvopr_ = q.value(QStringLiteral("numvopr")).toLong();
            txtredvoprnum->setText(QString::number(curnumvopr_));
        });
        // All three are hidden first, and the branches below bring back what the kind needs, so a
        // plain question shows none of them.
        Oleredvopros->hide();
        Imageredvopros->hide();
        txtredvoprosolelink->hide();
        displayStep([&] {
            const db::Value text = q.value(QStringLiteral("vopros"));
            // A lone line feed in the stored text becomes CR LF. A stored CR LF first becomes CR
            // CR LF and then shrinks back to CR LF, so text that already has proper breaks is
            // unchanged.
            rtbredvopros->setStoredText(text.isNull() ? QString() : normaliseText(text.toText()));
        });
        if (curtipvopros_ == questionkind::linked) {
            displayStep([&] {
                // The record holds the link relative to the picture folder. The joined path goes
                // into the text box first, because createLink below takes it from there, as the
                // save later does for linkShown.
                const db::Value link = q.value(QStringLiteral("linkvopros"));
                const QString rel = link.isNull() ? QString() : platform::toNativeSeparators(link.toText());
                txtredvoprosolelink->setText(platform::joinPath(core::globals().pathpicture, rel));
            });
            displayStep([&] { Oleredvopros->createLink(txtredvoprosolelink->text(), core::globals().pathpicture); });
            // Outside the guarded steps, so the container and the path are visible even when the
            // link could not be made, and the user can see which document was meant.
            Oleredvopros->show();
            txtredvoprosolelink->show();
        } else if (curtipvopros_ == questionkind::picture) {
            displayStep([this] { showPicture(); });
            Imageredvopros->show();
        }
        displayStep([&] {
            const db::Value mark = q.value(QStringLiteral("pometka"));
            chkredvoprmetka->setChecked(!mark.isNull() && mark.toBool());
        });
        displayStep([&] {
            // readAnswers collects failed steps instead of raising them. The frames are shown
            // before the messages, so the answers that could be read are in place by then.
            const ShownAnswers shown = readAnswers(*maindb_, curvoprosid_, curtipotvet_);
            showFrames(shown);
            for (const QString& f : shown.failures)
                ui::prompt().message(f);
        });
        // The text went in while questionChanged was muted, so its height is set here. fratop
        // follows, as the answer frame hangs from the bottom of this box.
        measure(rtbredvopros, questionPanelWidth);
        displayStep([this] { fratop(); });
        displayStep([this] {
            // Answer types start at 1 and entries at 0: type 4 selects entry 3, and the handler
            // turns that back into 4. Setting the index does not raise activated, hence the direct
            // call. Question kinds start at 0 and need no shift.
            cboredvoprtip->setCurrentIndex(curtipotvet_ - 1);
            cboredvoprtipClick();
        });
        displayStep([this] {
            cboredoletip->setCurrentIndex(curtipvopros_);
            cboredoletipClick();
        });
    }
    // From here on, changes to the text are taken as typing and make the layout follow.
    voprshown_ = true;
    lblredvoprrecord->setText(QStringLiteral("Вопрос № %1 из %2").arg(position).arg(voprcount_));
    // The grid's highlighted cell is the question shown, not the last cell its fill wrote.
    if (position > 0 && position <= flxredvoprnum->cols()) {
        flxredvoprnum->setCol(position - 1);
        flxredvoprnum->scrollTo(flxredvoprnum->model()->index(0, position - 1));
    }
}

void frmred::showPicture()
{
    // A question without a stored picture shows none, not the picture of the question before.
    Imageredvopros->clearPicture();
    // The pictures file is opened for this one read and closed before the bytes are decoded, so
    // browsing does not keep it open.
    auto picturesdb = workspace_->openDatabase(core::globals().dsn2);
    const std::optional<QByteArray> bytes = readPicture(*picturesdb, curvoprosid_);
    picturesdb->close();
    // No stored picture is a normal case and passes silently; bytes that do not load raise, and
    // displayStep turns the error into a message.
    if (bytes && !Imageredvopros->loadFromData(*bytes))
        throw db::Error(481, QStringLiteral("Недопустимое изображение"), QStringLiteral("frmred"));
}

void frmred::showFrames(const ShownAnswers& shown)
{
    const AnswerFrames& f = shown.frames;
    // The groups keep their text in different places, in a ChoiceSlot or as a bare string, so the
    // caller supplies the access by index. Boxes from `filled` onwards stay as clearrtb left them.
    // Heights are set here, and stack must run afterwards to place the rows by them.
    auto fill = [this](auto& boxes, const auto& texts, int filled, int column) {
        for (int i = 0; i < filled; ++i) {
            boxes[size_t(i)]->setStoredText(texts(i));
            measure(boxes[size_t(i)], panelWidth(column));
        }
    };
    switch (curtipotvet_) {
    case answertype::single:
        fill(
            rtbalotvet1, [&](int i) { return f.single[size_t(i)].text; }, shown.single, singleColumn);
        for (int i = 0; i < shown.single; ++i) {
            // Only selects: clearrtb has already deselected all the buttons. Should two rows be
            // marked right, the later one wins, since its toggled handler deselects the earlier
            // one.
            if (f.single[size_t(i)].right)
                optalotvet1[size_t(i)]->setChecked(true);
            txtalotvet1[size_t(i)]->setText(f.single[size_t(i)].number);
        }
        stack(singleColumn);
        break;
    case answertype::multiple:
        fill(
            rtbalotvet2, [&](int i) { return f.multiple[size_t(i)].text; }, shown.multiple, multipleColumn);
        for (int i = 0; i < shown.multiple; ++i) {
            chkalotvet2[size_t(i)]->setChecked(f.multiple[size_t(i)].right);
            txtalotvet2[size_t(i)]->setText(f.multiple[size_t(i)].number);
        }
        stack(multipleColumn);
        break;
    case answertype::textanswer:
        fill(
            rtbalotvet3, [&](int i) { return f.textanswer[size_t(i)]; }, shown.textanswer, textColumn);
        stack(textColumn);
        break;
    case answertype::matching:
        fill(
            rtbalotvet4, [&](int i) { return f.left[size_t(i)]; }, shown.left, leftColumn);
        fill(
            rtbsootvet4, [&](int i) { return f.right[size_t(i)]; }, shown.right, rightColumn);
        // Runs over all combos, not just the filled left-hand boxes. A letter that is not in the
        // list gives -1, which becomes 0, the blank entry; the letter of right-hand item 2 is
        // entry 2.
        for (int i = 0; i < leftSlots; ++i)
            cboredprav4[size_t(i)]->setCurrentIndex(qMax(0, letterList().indexOf(f.letters[size_t(i)])));
        stack(leftColumn);
        stack(rightColumn);
        break;
    case answertype::sequence:
        fill(
            rtbalotvet5, [&](int i) { return f.items[size_t(i)]; }, shown.items, sequenceColumn);
        // Positions are kept apart from the items, so all nine combos are set whatever the number
        // of items; an unknown text selects the blank.
        for (int p = 0; p < sequenceSlots; ++p)
            cboredprav5[size_t(p)]->setCurrentIndex(qMax(0, positionList().indexOf(f.positions[size_t(p)])));
        stack(sequenceColumn);
        break;
    default:
        break;
    }
}

// Switches the visible controls to the chosen kind without loading a document or picture. It
// serves both the user's choice and code that has just set the entry, and takes the kind from the
// combo in either case.
void frmred::cboredoletipClick()
{
    curtipvopros_ = cboredoletip->currentIndex();
    rtbredvopros->show();
    Oleredvopros->hide();
    Imageredvopros->hide();
    txtredvoprosolelink->hide();
    if (curtipvopros_ == questionkind::linked) {
        Oleredvopros->show();
        txtredvoprosolelink->show();
    } else if (curtipvopros_ == questionkind::picture) {
        Imageredvopros->show();
    }
    fratop();
}

void frmred::cboredvoprtipClick()
{
    for (QFrame* f : fraredtip)
        f->hide();
    fraredtip4otvet->hide();
    fraredtip5otvet->hide();
    // A combo without a chosen entry has index -1 and gives type 0: no frame is shown, and fratop
    // moves none.
    curtipotvet_ = cboredvoprtip->currentIndex() + 1;
    switch (curtipotvet_) {
    case answertype::single:
        fraredtip[0]->show();
        stack(singleColumn);
        break;
    case answertype::multiple:
        fraredtip[1]->show();
        stack(multipleColumn);
        break;
    case answertype::textanswer:
        fraredtip[2]->show();
        stack(textColumn);
        break;
    case answertype::matching:
        fraredtip[3]->show();
        fraredtip4otvet->show();
        stack(leftColumn);
        stack(rightColumn);
        break;
    case answertype::sequence:
        fraredtip[4]->show();
        fraredtip5otvet->show();
        stack(sequenceColumn);
        break;
    default:
        break;
    }
    fratop();
}

// Layout.

void frmred::measure(ui::TextBox* box, int width)
{
    // Changes the height alone. Whoever calls this must follow with stack, or with fratop for the
    // question box, or the rows below keep their old places.
    setHeightTwips(box, textHeightTwips(box->toPlainText(), width) + margin);
}

void frmred::stack(int column)
{
    // Runs from the top down, because each row is placed from the one above after that one has
    // moved. Row 0 is never moved and keeps the place activate gave it.
    auto stackBoxes = [this](auto& boxes, const std::function<std::vector<QWidget*>(int)>& companions) {
        for (int i = 1; i < int(boxes.size()); ++i) {
            const QRect above = twipsOf(boxes[size_t(i - 1)]);
            // With the box above at 180 and 375 tall, this row starts at 180 + 375 + 50 = 605. Top
            // plus height is used because QRect's bottom() lies one unit short of it.
            const int top = above.top() + above.height() + rowGap;
            moveTopTwips(boxes[size_t(i)], top);
            for (QWidget* w : companions(i))
                moveTopTwips(w, top);
        }
    };
    // The number box and the spin of a row are as tall as the answer box when it is lower than
    // their design height, so that one row's number box does not reach into the next row.
    auto fitCompanions = [this](auto& boxes, auto& numbers, auto& spins) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            // An answer box 300 twips tall gives its number box 300; one of 900 twips leaves it at
            // 375. The first row is included, although it is not stacked.
            const int h = qMin(375, twipsOf(boxes[i]).height());
            setHeightTwips(numbers[i], h);
            setHeightTwips(spins[i], h);
        }
    };
    if (column == singleColumn)
        fitCompanions(rtbalotvet1, txtalotvet1, udalotvet1);
    if (column == multipleColumn)
        fitCompanions(rtbalotvet2, txtalotvet2, udalotvet2);
    switch (column) {
    case singleColumn:
        stackBoxes(rtbalotvet1, [this](int i) {
            return std::vector<QWidget*>{optalotvet1[size_t(i)], txtalotvet1[size_t(i)], udalotvet1[size_t(i)]};
        });
        break;
    case multipleColumn:
        stackBoxes(rtbalotvet2, [this](int i) {
            return std::vector<QWidget*>{chkalotvet2[size_t(i)], txtalotvet2[size_t(i)], udalotvet2[size_t(i)]};
        });
        break;
    case textColumn:
        stackBoxes(rtbalotvet3, [](int) { return std::vector<QWidget*>{}; });
        break;
    case leftColumn:
        stackBoxes(rtbalotvet4, [this](int i) { return std::vector<QWidget*>{lblredalmetka4[size_t(i)]}; });
        break;
    case rightColumn:
        stackBoxes(rtbsootvet4, [this](int i) { return std::vector<QWidget*>{lblredsometka4[size_t(i)]}; });
        break;
    case sequenceColumn:
        stackBoxes(rtbalotvet5, [this](int i) { return std::vector<QWidget*>{lblredalmetka5[size_t(i)]}; });
        break;
    default:
        break;
    }
}

// Places the question area from top to bottom: document or picture, question text, answer frame.
// With a linked document 3000 twips tall and a text of 570, the document starts at 300, the text
// at 3300 and the answer frame at 3870. Call it after any change of kind, type or height in that
// chain.
void frmred::fratop()
{
    QWidget* above = nullptr;
    switch (curtipvopros_) {
    case questionkind::plain:
        moveTopTwips(rtbredvopros, questionTop);
        break;
    case questionkind::linked:
        above = Oleredvopros;
        break;
    case questionkind::picture:
        above = Imageredvopros;
        break;
    default:
        break;
    }
    if (above) {
        // The image takes its picture's natural size, the container the size it gave itself. The
        // container starts under the link box (which the design lets it cover), so that the path
        // of the linked document stays readable.
        const int top = above == Oleredvopros ? linkedTop : questionTop;
        placeTwips(above, 120, top, ui::pixelsToTwips(above->width()), ui::pixelsToTwips(above->height()));
        const QRect placed = twipsOf(above);
        moveTopTwips(rtbredvopros, placed.top() + placed.height());
    }
    const QRect q = twipsOf(rtbredvopros);
    const int bottom = q.top() + q.height();
    // Type 0, from a combo without a chosen entry, has no frame, and an unguarded index would
    // leave the array.
    if (curtipotvet_ >= 1 && curtipotvet_ <= 5)
        moveTopTwips(fraredtip[size_t(curtipotvet_ - 1)], bottom);
}

void frmred::boxChanged(int column, int index)
{
    // During a display the texts change one after another while showFrames does the measuring
    // itself, so the handler stays out of it.
    if (!voprshown_)
        return;
    ui::TextBox* box = nullptr;
    switch (column) {
    case singleColumn:
        box = rtbalotvet1[size_t(index)];
        break;
    case multipleColumn:
        box = rtbalotvet2[size_t(index)];
        break;
    case leftColumn:
        box = rtbalotvet4[size_t(index)];
        break;
    case rightColumn:
        box = rtbsootvet4[size_t(index)];
        break;
    case sequenceColumn:
        box = rtbalotvet5[size_t(index)];
        break;
    default:
        return;
    }
    measure(box, panelWidth(column));
    // A box that grew or shrank shifts all the rows beneath it, together with their labels,
    // buttons and number boxes, so the whole column is placed again.
    stack(column);
}

// Keeps the answer frame directly under the question while it is typed: the new height first, then
// fratop, which reads it.
void frmred::questionChanged()
{
    if (!voprshown_)
        return;
    measure(rtbredvopros, questionPanelWidth);
    fratop();
}

// The save and the editing commands.

AnswerFrames frmred::framesFromControls() const
{
    // All groups are read whatever the type; validation and the store are told the type and pick
    // theirs. Combos are passed as their text, not as an index, which is the form AnswerFrames
    // holds and showFrames looks up again.
    AnswerFrames f;
    for (int i = 0; i < singleSlots; ++i)
        f.single[size_t(i)] = {rtbalotvet1[size_t(i)]->storedText(), optalotvet1[size_t(i)]->isChecked(),
                               txtalotvet1[size_t(i)]->text()};
    for (int i = 0; i < multipleSlots; ++i)
        f.multiple[size_t(i)] = {rtbalotvet2[size_t(i)]->storedText(), chkalotvet2[size_t(i)]->isChecked(),
                                 txtalotvet2[size_t(i)]->text()};
    for (int i = 0; i < textSlots; ++i)
        f.textanswer[size_t(i)] = rtbalotvet3[size_t(i)]->storedText();
    for (int i = 0; i < leftSlots; ++i) {
        f.left[size_t(i)] = rtbalotvet4[size_t(i)]->storedText();
        f.letters[size_t(i)] = cboredprav4[size_t(i)]->currentText();
    }
    for (int j = 0; j < rightSlots; ++j)
        f.right[size_t(j)] = rtbsootvet4[size_t(j)]->storedText();
    for (int i = 0; i < sequenceSlots; ++i) {
        f.items[size_t(i)] = rtbalotvet5[size_t(i)]->storedText();
        f.positions[size_t(i)] = cboredprav5[size_t(i)]->currentText();
    }
    return f;
}

// Only the number boxes go back to the window, because the store sets the empty ones of the
// answers it writes to "0"; the other contents are as the user left them.
void frmred::numberBoxesToControls(const AnswerFrames& f)
{
    for (int i = 0; i < singleSlots; ++i)
        txtalotvet1[size_t(i)]->setText(f.single[size_t(i)].number);
    for (int i = 0; i < multipleSlots; ++i)
        txtalotvet2[size_t(i)]->setText(f.multiple[size_t(i)].number);
}

void frmred::rejectBox(const InvalidBox& bad)
{
    ui::prompt().message(bad.message, ui::Buttons::Ok, ui::Icon::Warning);
    // The box is found by its objectName. A name that matches no widget still gives the message,
    // just without moving the focus.
    if (auto* w = findChild<QWidget*>(bad.control))
        w->setFocus();
}

// Saves an added or edited question. The early returns leave the mode and the typed contents
// alone, so the user can correct the box and save again; only a completed save goes back to
// browsing and reads the question anew from the set.
void frmred::redvopropsupdate()
{
    const core::Globals& g = core::globals();
    QuestionValues values;
    values.vopros = rtbredvopros->storedText();
    values.tipotvet = cboredvoprtip->currentIndex() + 1;
    values.tipvopros = cboredoletip->currentIndex();
    values.numvopr = txtredvoprnum->text();
    values.pometka = chkredvoprmetka->isChecked();
    values.linkShown = txtredvoprosolelink->text();
    SaveRequest request;
    request.editing = mode_ == Mode::editing;
    // Counted from 1 and noted by redvoprosedit when the edit began, so it does not follow a later
    // move of the set by a grid click. An add has no use for it, as request.editing is false then.
    request.voprpos = voprpos_;
    request.values = values;
    request.frames = framesFromControls();

    // Everything that can be refused is refused before the first write.
    if (const std::optional<InvalidBox> bad = validateQuestion(values, request.frames, g.pathpicture)) {
        rejectBox(*bad);
        return;
    }
    // A picture is sent only when one was chosen since the last save or cancel and the kind is
    // still picture. Otherwise request.picture stays unset, which tells an unchanged picture from
    // a new one.
    if (values.tipvopros == questionkind::picture && newpicture_) {
        QFile f(picturefile_);
        if (!f.open(QIODevice::ReadOnly)) {
            rejectBox(
                {QStringLiteral("Imageredvopros"),
                 QStringLiteral("Не удаётся прочитать файл рисунка «%1». Вопрос не сохранён.").arg(picturefile_)});
            return;
        }
        request.picture = f.readAll();
    }
    // A notice, not a refusal: the save goes on after the message.
    if (values.tipvopros == questionkind::linked && !linkPathFor(values.linkShown, g.pathpicture).inFolder)
        ui::prompt().message(linkPathMessage);

    curtipotvet_ = values.tipotvet;
    curtipvopros_ = values.tipvopros;
    // Taken before saveQuestion can move or reopen the set, so that a failed save can return to
    // the same record.
    const int positionBefore = questions_->absolutePosition() + 1;
    // The pictures database is passed as a function, so that it is opened only when the save asks
    // for it. The two sources work on the window's own connection, which puts the answer rows into
    // the save's transaction.
    SaveTarget target{*maindb_,        questions_,
                      voprcount_,      *alotvetSource_,
                      *sootvetSource_, [this] { return workspace_->openDatabase(core::globals().dsn2); },
                      g.curscenarioid, g.pathpicture};
    SaveResult result;
    try {
        result = saveQuestion(target, request);
    } catch (const db::Error& e) {
        // Nothing of the question was written; the window stays where it was, with what was typed.
        restoreQuestionSet(target, positionBefore);
        core::showDatabaseFailure(e);
        return;
    }
    curvoprosid_ = result.voprosid;
    curnumvopr_ = result.numvopr;
    numberBoxesToControls(result.frames);

    // Left set, the flag would make the next save of a picture question read the same file again
    // and store it for that question.
    newpicture_ = false;
    setMode(Mode::browsing);
    flxredvoprnumfill();
    showCurrent();
}

// Prepares an empty form; nothing is written to the database until the save. voprshown_ is still
// set from the last display, so emptying the boxes runs the text handlers, which bring the
// connected boxes back to the height of an empty one.
void frmred::redvoprosadd()
{
    lblredvoprrecord->setText(QStringLiteral("Новый вопрос ..."));
    clearrtb();
    rtbredvopros->clear();
    cboredvoprtip->setCurrentIndex(0);
    cboredvoprtipClick();
    cboredoletip->setCurrentIndex(0);
    cboredoletipClick();
    if (voprcount_ == 0) {
        txtredvoprnum->setText(QStringLiteral("1"));
    } else {
        // Proposes the last question's number plus one: after 12 comes 13. This moves the set, so
        // a cancel without a grid click in between shows the last question, not the one shown
        // before the add.
        questions_->moveLast();
        txtredvoprnum->setText(QString::number(questions_->value(QStringLiteral("numvopr")).toLong() + 1));
    }
    chkredvoprmetka->setChecked(true);
    setMode(Mode::adding);
    // Whatever had the focus before (the number grid, a browse button) is disabled or useless now;
    // without this, what the user types first goes nowhere.
    rtbredvopros->setFocus();
}

// The question is already in the controls from browsing, so the edit only notes its place and id
// and unlocks them. The menu item is disabled in an empty test, so there is a current record to
// read.
void frmred::redvoprosedit()
{
    voprpos_ = questions_->absolutePosition() + 1;
    curvoprosid_ = questions_->value(QStringLiteral("voprosid")).toLong();
    lblredvoprrecord->setText(QStringLiteral("Редактирование ..."));
    setMode(Mode::editing);
    rtbredvopros->setFocus();
}

// Nothing has been written yet, so reading the current record again is enough to drop what was
// typed. A picture chosen but not saved is forgotten too, or a later save would store it.
void frmred::redvoproscancel()
{
    setMode(Mode::browsing);
    newpicture_ = false;
    showCurrent();
}

void frmred::redvoprosdelete()
{
    const core::Globals& g = core::globals();
    // Both further files are opened before anything is deleted, so a failure to open either one
    // ends the command with the question still complete.
    auto answersdb = workspace_->openDatabase(g.dsn1);
    auto picturesdb = workspace_->openDatabase(g.dsn2);
    curvoprosid_ = questions_->value(QStringLiteral("voprosid")).toLong();
    {
        // A question of a test taken a million times has a million recorded answers to go: the
        // window paints under the busy pointer meanwhile (the deletion runs on the answers
        // file's own connection, which nothing painted reads).
        const ui::Busy busy(ui::Busy::Engine::Pausing);
        deleteQuestion(*maindb_, *answersdb, *picturesdb, questions_, voprcount_, g.curscenarioid);
    }
    answersdb->close();
    picturesdb->close();
    // The grid is filled from voprcount_, which is passed to deleteQuestion along with the set.
    // When the last question goes, the fill leaves the mode alone, and vopros disables the
    // commands that need a question.
    flxredvoprnumfill();
    showCurrent();
}

void frmred::mnuredservicenumvoprClick()
{
    // An empty test has nothing to renumber, and no success to report.
    if (!renumber(*maindb_, *questions_))
        return;
    ui::prompt().message(renumberMessage);
    // The number box shows the renumbered question's new number while browsing; an add or an edit
    // keeps what was typed.
    if (mode_ == Mode::browsing)
        showCurrent();
}

// Memory and paste.

std::pair<int, int> frmred::selectedColumns() const
{
    int a = flxredvoprnum->col();
    int b = flxredvoprnum->colSel();
    // A selection drawn from right to left has its end before its start: column 5 with end 2
    // becomes 2 to 5, so the loop over it can count upwards.
    if (b < a)
        std::swap(a, b);
    return {a, b};
}

// Memorises (or forgets) the questions of the selected grid cells and colours the cells whose
// question changed in the memory; then shows the current question again.
void frmred::memoriseSelection(bool add)
{
    if (voprcount_ == 0)
        return;
    core::Globals& g = core::globals();
    // The loop moves the set over the selected questions. The bookmark brings it back, so the
    // display afterwards shows the same question as before.
    const QByteArray current = questions_->bookmark();
    // Read before the loop, because setCol inside it changes the grid's current column.
    const auto [a, b] = selectedColumns();
    for (int k = a; k <= b; ++k) {
        questions_->moveFirst();
        questions_->move(k);
        const qint32 id = questions_->value(QStringLiteral("voprosid")).toLong();
        // add and remove tell whether the memory changed, so a question already memorised, or not
        // memorised at all, leaves its cell as it is.
        if (add ? g.questionMemory().add(id) : g.questionMemory().remove(id)) {
            flxredvoprnum->setCol(k);
            flxredvoprnum->setCellForeColor(0, k, add ? QColor(0, 0, 255) : QColor(0, 0, 0));
        }
    }
    questions_->setBookmark(current);
    showCurrent();
}

void frmred::mnuredvoprmemaddClick()
{
    memoriseSelection(true);
}

void frmred::mnuredvoprmemdelClick()
{
    memoriseSelection(false);
}

// Works on an empty grid as well: the loop does nothing, and the guard keeps setCol from being
// given -1.
void frmred::mnuredvoprmemclearClick()
{
    core::globals().questionMemory().clear();
    for (int k = 0; k < flxredvoprnum->cols(); ++k)
        flxredvoprnum->setCellForeColor(0, k, QColor(0, 0, 0));
    if (flxredvoprnum->cols() > 0)
        flxredvoprnum->setCol(flxredvoprnum->cols() - 1);
}

void frmred::mnuredvoprospasteClick()
{
    // The event processing between two questions could deliver a second paste command; it would
    // work on the same set in the middle of the first, so it is ignored.
    if (pasting_)
        return;
    core::Globals& g = core::globals();
    // Pending events run between the questions (the window repaints), but no command of the
    // window may start while the paste works on the question set.
    const QScopedValueRollback pasting(pasting_, true);
    const ui::DisabledWhile menus(*menuBar());
    const ui::DisabledWhile strip(*fraredcommand);
    auto picturesdb = workspace_->openDatabase(g.dsn2);
    // A list of its own, fixed for the whole run, so that events handled during the paste cannot
    // change what is being pasted.
    const QVector<qint32> memory = g.questionMemory().ids();
    try {
        pasteQuestions(*maindb_, *picturesdb, questions_, voprcount_, g.curscenarioid, memory,
                       [] { QApplication::processEvents(); });
    } catch (const db::Error& e) {
        picturesdb->close();
        // The failure may come after some of the work, so the grid and the display are brought in
        // line with the set and the count as they now stand before the error is passed on.
        flxredvoprnumfill();
        showCurrent();
        throw;
    }
    picturesdb->close();
    flxredvoprnumfill();
    showCurrent();
}

// Link and picture choice.

void frmred::fallBackToPlain()
{
    // Used when a chosen file will not load: a question must not keep a kind whose content is
    // absent. Setting the index raises no activated signal, so the handler is called to hide the
    // container and the image.
    cboredoletip->setCurrentIndex(0);
    cboredoletipClick();
    curtipvopros_ = cboredoletip->currentIndex();
}

void frmred::redvoproslink()
{
    const std::optional<QString> chosen = ui::prompt().openFile(ui::FileRequest{});
    // Cancelling keeps the path of the previous choice, which is then used again below; the path
    // is empty only if no file was chosen before.
    if (chosen)
        cdlredlink_ = *chosen;
    const QString file = cdlredlink_;
    switch (curtipvopros_) {
    case questionkind::linked:
        try {
            Oleredvopros->createLink(file, core::globals().pathpicture);
        } catch (const ui::DocumentContainer::LinkError&) {
            fallBackToPlain();
            return;
        }
        // The box takes the path as the container reports it, and the save reads the link from
        // this box.
        txtredvoprosolelink->setText(Oleredvopros->sourceDoc());
        break;
    case questionkind::picture:
        // Cancel before any file was chosen in this window chooses nothing.
        if (file.isEmpty())
            return;
        // A file becomes the question's picture only once it has loaded.
        if (!Imageredvopros->loadFile(file)) {
            fallBackToPlain();
            return;
        }
        // Only the path is kept. redvopropsupdate reads the bytes when saving, so the file must
        // still be there then, and what is stored is its content at that time.
        picturefile_ = file;
        newpicture_ = true;
        break;
    default:
        break;
    }
    curtipvopros_ = cboredoletip->currentIndex();
    // The new document or picture may have another size, so the question text and the answer frame
    // are moved to fit beneath it.
    fratop();
}

} // namespace editor
