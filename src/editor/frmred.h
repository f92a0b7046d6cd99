#pragma once

// The question editor window "Редактор вопросов": the questions of the current test one at a time
// in number order, with the number grid and four buttons for browsing, the frames of the five
// answer types, the linked document or picture, and the commands to add, edit, save, cancel,
// delete, renumber, memorise and paste questions.

#include "editor/answerkey.h"
#include "platform/db/engine.h"

#include <QMainWindow>
#include <QRect>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui
{
class DataControl;
class DocumentContainer;
class FlexGrid;
class ImageBox;
class TextBox;
class UpDown;
} // namespace ui

namespace editor
{

class frmred : public QMainWindow
{
    Q_OBJECT

  public:
    explicit frmred(QWidget* parent = nullptr);
    ~frmred() override;

    QAction* menuItem(const QString& name) const;

    // What the user is doing; with whether the test has a question it decides every enabling
    // (the state table in frmred.cpp).
    enum class Mode { browsing, adding, editing };
    Mode mode() const { return mode_; }

    // The place of a control in twips as the layout last set it (the design place until then).
    static QRect twipsOf(const QWidget* w);
    // The font of the question and answer boxes, which their heights are measured in.
    static QFont boxFont();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Window shell.
    void buildMenus();
    void buildBrowseStrip(QWidget* central);
    void buildQuestionArea(QWidget* central);
    void buildAnswerFrames();
    void buildKeyRows(QWidget* central);
    void connectControls();
    void chainTabOrder();
    void activate();
    void setMode(Mode mode);
    void applyState();

    // Browsing.
    void flxredvoprnumfill();
    void showCurrent();
    void cmdredvoprfirstClick();
    void cmdredvoprpreviousClick();
    void cmdredvoprnextClick();
    void cmdredvoprlastClick();
    void flxredvoprnumClick();
    void mnuredexitClick();

    // Display.
    void vopros();
    void clearrtb();
    void cboredoletipClick();
    void cboredvoprtipClick();
    void showFrames(const ShownAnswers& shown);
    void showPicture();
    bool displayStep(const std::function<void()>& step);

    // Layout.
    void fratop();
    void stack(int column);
    void measure(ui::TextBox* box, int panelWidth);
    void boxChanged(int column, int index);
    void questionChanged();

    // Save and the editing commands.
    void redvopropsupdate();
    void redvoprosadd();
    void redvoprosedit();
    void redvoproscancel();
    void redvoprosdelete();
    void mnuredservicenumvoprClick();
    AnswerFrames framesFromControls() const;
    void numberBoxesToControls(const AnswerFrames& f);
    void rejectBox(const InvalidBox& bad);

    // Memory and paste.
    std::pair<int, int> selectedColumns() const;
    void memoriseSelection(bool add);
    void mnuredvoprmemaddClick();
    void mnuredvoprmemdelClick();
    void mnuredvoprmemclearClick();
    void mnuredvoprospasteClick();

    // Link and picture choice.
    void redvoproslink();
    void fallBackToPlain();

    // Controls (twips places and names as designed).
    void placeTwips(QWidget* w, int left, int top, int width, int height);
    void moveTopTwips(QWidget* w, int top);
    void setHeightTwips(QWidget* w, int height);

    // Database objects of this visit.
    db::Workspace* workspace_ = nullptr;
    std::unique_ptr<db::Database> maindb_;
    std::unique_ptr<db::Recordset> questions_; // the question set
    std::unique_ptr<DataSource> alotvetSource_;
    std::unique_ptr<DataSource> sootvetSource_;

    // Window state.
    bool activated_ = false;
    Mode mode_ = Mode::browsing;
    int voprcount_ = 0;
    bool voprshown_ = false;
    int voprpos_ = 0;
    qint32 curvoprosid_ = 0;
    int curtipotvet_ = 0;
    int curtipvopros_ = 0;
    qint32 curnumvopr_ = 0;
    bool newpicture_ = false;
    QString picturefile_;
    QString cdlredlink_; // the open-file dialog's file name, kept while the window lives
    bool pasting_ = false;

    // Browse strip.
    QWidget* fraredcommand = nullptr;
    QComboBox* cboredoletip = nullptr;
    QComboBox* cboredvoprtip = nullptr;
    QLineEdit* txtredvoprnum = nullptr;
    QCheckBox* chkredvoprmetka = nullptr;
    ui::FlexGrid* flxredvoprnum = nullptr;
    QLabel* lblredvoprrecord = nullptr;
    QPushButton* cmdredvoprfirst = nullptr;
    QPushButton* cmdredvoprprevious = nullptr;
    QPushButton* cmdredvoprnext = nullptr;
    QPushButton* cmdredvoprlast = nullptr;

    // Question area.
    QGroupBox* fraredvopr = nullptr;
    QLineEdit* txtredvoprosolelink = nullptr;
    ui::TextBox* rtbredvopros = nullptr;
    ui::DocumentContainer* Oleredvopros = nullptr;
    ui::ImageBox* Imageredvopros = nullptr;
    ui::DataControl* datvopralotvet = nullptr;
    ui::DataControl* datvoprsootvet = nullptr;
    std::array<QFrame*, 5> fraredtip{};

    // Answer frames, slot i at index i - 1.
    std::array<QLineEdit*, singleSlots> txtalotvet1{};
    std::array<ui::UpDown*, singleSlots> udalotvet1{};
    std::array<QRadioButton*, singleSlots> optalotvet1{};
    std::array<ui::TextBox*, singleSlots> rtbalotvet1{};
    std::array<QLineEdit*, multipleSlots> txtalotvet2{};
    std::array<ui::UpDown*, multipleSlots> udalotvet2{};
    std::array<QCheckBox*, multipleSlots> chkalotvet2{};
    std::array<ui::TextBox*, multipleSlots> rtbalotvet2{};
    std::array<ui::TextBox*, textSlots> rtbalotvet3{};
    std::array<QLabel*, leftSlots> lblredalmetka4{};
    std::array<ui::TextBox*, leftSlots> rtbalotvet4{};
    std::array<QLabel*, rightSlots> lblredsometka4{};
    std::array<ui::TextBox*, rightSlots> rtbsootvet4{};
    std::array<QLabel*, sequenceSlots> lblredalmetka5{};
    std::array<ui::TextBox*, sequenceSlots> rtbalotvet5{};

    // Key rows.
    QGroupBox* fraredtip4otvet = nullptr;
    QGroupBox* fraredtip5otvet = nullptr;
    std::array<QComboBox*, leftSlots> cboredprav4{};
    std::array<QComboBox*, sequenceSlots> cboredprav5{};
};

} // namespace editor
