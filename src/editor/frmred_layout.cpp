// The controls of the question editor window at their design places (twips). The layout code
// moves and sizes the answer rows at run time, so every control keeps its place in twips as a
// property beside its pixel geometry.

#include "editor/frmred.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/documentcontainer.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/imagebox.h"
#include "platform/ui/placement.h"
#include "platform/ui/textbox.h"
#include "platform/ui/updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <vector>

namespace editor
{

namespace
{

const char* const twipsProperty = "twips";

template <class W> W* make(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    W* w = ui::place<W>(parent, name, left, top, width, height);
    w->setProperty(twipsProperty, QRect(left, top, width, height));
    return w;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    QLabel* l = ui::label(parent, name, text, left, top, width, height);
    l->setProperty(twipsProperty, QRect(left, top, width, height));
    return l;
}

// The captions of the strip and the key rows: "MS Sans Serif" 8.25 pt, underlined.
QLabel* underlined(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    QLabel* l = label(parent, name, text, left, top, width, height);
    QFont f(ui::dialogFamily());
    f.setPointSizeF(8.25);
    f.setUnderline(true);
    l->setFont(f);
    return l;
}

QFont comboFont()
{
    QFont f(ui::dialogFamily());
    f.setPointSizeF(9.75);
    return f;
}

ui::TextBox* answerBox(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* b = make<ui::TextBox>(parent, name, left, top, width, height);
    b->setFont(frmred::boxFont());
    // Nothing scrolls: a box is as tall as its text (the layout measures it).
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b->setTabChangesFocus(true);
    b->document()->setDocumentMargin(1);
    return b;
}

} // namespace

QFont frmred::boxFont()
{
    QFont f(QStringLiteral("Courier New Cyr"));
    f.setPointSizeF(9.75);
    return f;
}

QRect frmred::twipsOf(const QWidget* w)
{
    return w->property(twipsProperty).toRect();
}

void frmred::placeTwips(QWidget* w, int left, int top, int width, int height)
{
    ui::placeWidget(w, w->objectName(), left, top, width, height);
    w->setProperty(twipsProperty, QRect(left, top, width, height));
}

void frmred::moveTopTwips(QWidget* w, int top)
{
    const QRect r = twipsOf(w);
    placeTwips(w, r.left(), top, r.width(), r.height());
}

void frmred::setHeightTwips(QWidget* w, int height)
{
    const QRect r = twipsOf(w);
    placeTwips(w, r.left(), r.top(), r.width(), height);
}

void frmred::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* m = ui::menuTitle(bar, "mnured", "Редактор");
    ui::menuItem(m, "mnuredexit", "Выход в основное меню");

    m = ui::menuTitle(bar, "mnuredvopros", "Действия");
    ui::menuItem(m, "mnuredvoprosedit", "Редактировать");
    ui::menuItem(m, "mnuredvoprosadd", "Добавить");
    ui::menuSeparator(m, "mnuredvoprosdefic1");
    ui::menuItem(m, "mnuredvoprospaste", "Вставить из памяти");
    ui::menuSeparator(m, "mnuredvoprosdefic2");
    ui::menuItem(m, "mnuredvoprosdelete", "Удалить");

    m = ui::menuTitle(bar, "mnuredvoprosole", "Сложный вопрос");
    ui::menuItem(m, "mnuredvoprosolelink", "Связать");

    m = ui::menuTitle(bar, "mnuredvoprosconfirm", "Подтверждения");
    ui::menuItem(m, "mnuredvoprosupdate", "Сохранить");
    ui::menuItem(m, "mnuredvoproscancel", "Отменить");

    m = ui::menuTitle(bar, "mnuredvoprmem", "Память");
    ui::menuItem(m, "mnuredvoprmemadd", "Добавить");
    ui::menuItem(m, "mnuredvoprmemdel", "Вычесть");
    ui::menuItem(m, "mnuredvoprmemclear", "Очистить");

    m = ui::menuTitle(bar, "mnuredservice", "Сервис");
    ui::menuItem(m, "mnuredservicenumvopr", "Последовательная нумерация");
}

void frmred::buildBrowseStrip(QWidget* central)
{
    fraredcommand = make<QWidget>(central, QStringLiteral("fraredcommand"), 0, 5680, 9495, 675);
    // The strip lies over the lower edge of the question frame and hides it.
    fraredcommand->setAutoFillBackground(true);
    QWidget* s = fraredcommand;
    underlined(s, QStringLiteral("lblredoletip"), QStringLiteral("вопрос:"), 120, 0, 735, 255);
    // Both combos reach to a pixel short of the caption right of them (design widths 855 and
    // 1935): with this platform's drop-down button the design widths cut off "с карт." and
    // "последовательность".
    cboredoletip = make<QComboBox>(s, QStringLiteral("cboredoletip"), 120, 220, 945, 315);
    cboredoletip->addItems({QStringLiteral("обыч."), QStringLiteral("слож."), QStringLiteral("с карт.")});
    underlined(s, QStringLiteral("lblredvoprtip"), QStringLiteral("Тип ответа:"), 1080, 0, 1095, 255);
    cboredvoprtip = make<QComboBox>(s, QStringLiteral("cboredvoprtip"), 1080, 220, 2025, 315);
    cboredvoprtip->addItems({QStringLiteral("один ответ"), QStringLiteral("несколько ответов"),
                             QStringLiteral("текстовый ответ"), QStringLiteral("соответствие"),
                             QStringLiteral("последовательность")});
    for (QComboBox* c : {cboredoletip, cboredvoprtip})
        c->setCurrentIndex(-1);
    underlined(s, QStringLiteral("lblredvoprnum"), QStringLiteral("Номер"), 3120, 0, 615, 255);
    txtredvoprnum = make<QLineEdit>(s, QStringLiteral("txtredvoprnum"), 3720, 0, 495, 285);
    underlined(s, QStringLiteral("lblredvoprmetka"), QStringLiteral("Метка"), 3120, 320, 615, 255);
    chkredvoprmetka = make<QCheckBox>(s, QStringLiteral("chkredvoprmetka"), 3720, 300, 255, 255);
    flxredvoprnum = make<ui::FlexGrid>(s, QStringLiteral("flxredvoprnum"), 4320, 0, 3255, 515);
    // One row of numbered cells, no fixed row or column.
    flxredvoprnum->setRows(1);
    flxredvoprnum->setFixedRows(0);
    flxredvoprnum->setFixedCols(0);
    flxredvoprnum->setCols(0);
    // The one row fills what the scroll bar leaves of the strip, so once the cells overflow the
    // numbers stay readable above the bar instead of under it.
    flxredvoprnum->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lblredvoprrecord = label(s, QStringLiteral("lblredvoprrecord"), QString(), 7680, 320, 1695, 255);
    cmdredvoprfirst = make<QPushButton>(s, QStringLiteral("cmdredvoprfirst"), 7680, 0, 375, 255);
    cmdredvoprprevious = make<QPushButton>(s, QStringLiteral("cmdredvoprprevious"), 8040, 0, 375, 255);
    cmdredvoprnext = make<QPushButton>(s, QStringLiteral("cmdredvoprnext"), 8640, 0, 375, 255);
    cmdredvoprlast = make<QPushButton>(s, QStringLiteral("cmdredvoprlast"), 9000, 0, 375, 255);
    cmdredvoprfirst->setText(QStringLiteral("|<"));
    cmdredvoprprevious->setText(QStringLiteral("<"));
    cmdredvoprnext->setText(QStringLiteral(">"));
    cmdredvoprlast->setText(QStringLiteral(">|"));
}

void frmred::buildQuestionArea(QWidget* central)
{
    fraredvopr = make<QGroupBox>(central, QStringLiteral("fraredvopr"), 0, 0, 9495, 5775);
    fraredvopr->setFlat(true);
    txtredvoprosolelink = make<QLineEdit>(fraredvopr, QStringLiteral("txtredvoprosolelink"), 120, 0, 9255, 285);
    rtbredvopros = answerBox(fraredvopr, QStringLiteral("rtbredvopros"), 120, 240, 9255, 375);
    Oleredvopros = make<ui::DocumentContainer>(fraredvopr, QStringLiteral("Oleredvopros"), 120, 240, 9255, 615);
    Imageredvopros = make<ui::ImageBox>(fraredvopr, QStringLiteral("Imageredvopros"), 0, 120, 1575, 735);
    Imageredvopros->setEmptySize(ui::sizeFromTwips(1575, 735));
    // The data controls are the store's way of adding rows; the user never works them.
    datvopralotvet = make<ui::DataControl>(fraredvopr, QStringLiteral("datvopralotvet"), 6480, 480, 2655, 345);
    datvoprsootvet = make<ui::DataControl>(fraredvopr, QStringLiteral("datvoprsootvet"), 3360, 480, 2655, 345);
    datvopralotvet->hide();
    datvoprsootvet->hide();
    for (int t = 0; t < 5; ++t) {
        // The design gives the frames different rectangles; the activation gives them all the first.
        fraredtip[size_t(t)] =
            make<QFrame>(fraredvopr, QStringLiteral("fraredtip%1").arg(t + 1), 0, 600 + 60 * t, 9495, 5175);
        fraredtip[size_t(t)]->hide();
    }
    Oleredvopros->hide();
    Imageredvopros->hide();
    txtredvoprosolelink->hide();
    buildAnswerFrames();
}

void frmred::buildAnswerFrames()
{
    // Rows are stacked at run time; the design puts each at its own place down the frame.
    auto rowTop = [](int i) { return 180 + 425 * i; };
    QFrame* f1 = fraredtip[0];
    for (int i = 0; i < singleSlots; ++i) {
        const int top = rowTop(i);
        txtalotvet1[i] = make<QLineEdit>(f1, ui::indexedName("txtalotvet1", i), 0, top, 375, 375);
        udalotvet1[i] = make<ui::UpDown>(f1, ui::indexedName("udalotvet1", i), 360, top, 240, 375);
        optalotvet1[i] = make<QRadioButton>(f1, ui::indexedName("optalotvet1", i), 600, top, 255, 255);
        rtbalotvet1[i] = answerBox(f1, ui::indexedName("rtbalotvet1", i), 840, top, 8655, 375);
        optalotvet1[i]->setAutoExclusive(false);
    }
    QFrame* f2 = fraredtip[1];
    for (int i = 0; i < multipleSlots; ++i) {
        const int top = rowTop(i);
        txtalotvet2[i] = make<QLineEdit>(f2, ui::indexedName("txtalotvet2", i), 0, top, 375, 375);
        udalotvet2[i] = make<ui::UpDown>(f2, ui::indexedName("udalotvet2", i), 360, top, 240, 375);
        chkalotvet2[i] = make<QCheckBox>(f2, ui::indexedName("chkalotvet2", i), 600, top, 255, 255);
        rtbalotvet2[i] = answerBox(f2, ui::indexedName("rtbalotvet2", i), 840, top, 8655, 375);
    }
    // A number box takes what its spin control can give: a whole number from -99 to 99 (an empty
    // box counts as 0).
    auto* numberValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,2}")), fraredtip[0]);
    for (QLineEdit* e : txtalotvet1)
        e->setValidator(numberValidator);
    for (QLineEdit* e : txtalotvet2)
        e->setValidator(numberValidator);
    for (int i = 0; i < singleSlots; ++i) {
        txtalotvet1[i]->setText(QStringLiteral("0"));
        txtalotvet1[i]->setAlignment(Qt::AlignRight);
        udalotvet1[i]->setRange(-99, 99);
        udalotvet1[i]->setBuddy(txtalotvet1[i]);
    }
    for (int i = 0; i < multipleSlots; ++i) {
        txtalotvet2[i]->setText(QStringLiteral("0"));
        txtalotvet2[i]->setAlignment(Qt::AlignRight);
        udalotvet2[i]->setRange(-99, 99);
        udalotvet2[i]->setBuddy(txtalotvet2[i]);
    }
    for (int i = 0; i < textSlots; ++i)
        rtbalotvet3[i] = answerBox(fraredtip[2], ui::indexedName("rtbalotvet3", i), 360, rowTop(i), 9015, 375);
    QFrame* f4 = fraredtip[3];
    for (int i = 0; i < leftSlots; ++i) {
        const int top = 180 + 545 * i;
        lblredalmetka4[i] =
            label(f4, ui::indexedName("lblredalmetka4", i), QStringLiteral("%1.").arg(i + 1), 120, top, 135, 255);
        rtbalotvet4[i] = answerBox(f4, ui::indexedName("rtbalotvet4", i), 360, top, 3375, 495);
    }
    for (int j = 0; j < rightSlots; ++j) {
        const int top = 180 + 545 * j;
        lblredsometka4[j] = label(f4, ui::indexedName("lblredsometka4", j), letterList()[j + 1] + QLatin1Char(')'),
                                  3960, top, 375, 255);
        rtbsootvet4[j] = answerBox(f4, ui::indexedName("rtbsootvet4", j), 4200, top, 5055, 495);
        rtbsootvet4[j]->setLineWrapMode(QPlainTextEdit::NoWrap); // a single-line box
    }
    for (int i = 0; i < sequenceSlots; ++i) {
        lblredalmetka5[i] = label(fraredtip[4], ui::indexedName("lblredalmetka5", i), QStringLiteral("%1.").arg(i + 1),
                                  120, rowTop(i), 135, 255);
        rtbalotvet5[i] = answerBox(fraredtip[4], ui::indexedName("rtbalotvet5", i), 360, rowTop(i), 9015, 375);
    }
    // The number and letter labels stand in the room left of their boxes (240 twips), wider than
    // the design's label so that "1." and "а)" are not cut off in the fonts used here.
    for (auto* l : lblredalmetka4)
        placeTwips(l, 120, twipsOf(l).top(), 240, 255);
    for (auto* l : lblredsometka4)
        placeTwips(l, 3960, twipsOf(l).top(), 240, 255);
    for (auto* l : lblredalmetka5)
        placeTwips(l, 120, twipsOf(l).top(), 240, 255);
}

void frmred::buildKeyRows(QWidget* central)
{
    fraredtip4otvet = make<QGroupBox>(central, QStringLiteral("fraredtip4otvet"), 120, 4920, 9375, 615);
    underlined(fraredtip4otvet, QStringLiteral("lblredprav4otvet"), QStringLiteral("Ответы:"), 120, 240, 855, 255);
    for (int i = 1; i <= leftSlots; ++i) {
        label(fraredtip4otvet, ui::indexedName("lblredprav4", i - 1), QStringLiteral("%1:").arg(i),
              960 + 1200 * (i - 1), 240, 240, 255);
        cboredprav4[size_t(i - 1)] =
            make<QComboBox>(fraredtip4otvet, ui::indexedName("cboredprav4", i - 1), 1200 * i, 120, 735, 360);
    }
    fraredtip5otvet = make<QGroupBox>(central, QStringLiteral("fraredtip5otvet"), 120, 4920, 9375, 615);
    underlined(fraredtip5otvet, QStringLiteral("lblredprav5_0"), QStringLiteral("Последовательность:"), 120, 240, 1815,
               255);
    for (int p = 1; p <= sequenceSlots; ++p)
        cboredprav5[size_t(p - 1)] = make<QComboBox>(fraredtip5otvet, ui::indexedName("cboredprav5", p - 1),
                                                     1920 + 840 * (p - 1), 120, 615, 360);
    for (QComboBox* c : cboredprav4)
        c->setFont(comboFont());
    for (QComboBox* c : cboredprav5)
        c->setFont(comboFont());
    fraredtip4otvet->hide();
    fraredtip5otvet->hide();
}

void frmred::chainTabOrder()
{
    // Tab runs down the question area as it is read: the question, then each answer row (number
    // box, mark, text), a matching or sequence frame's key row after its items, and the browse
    // strip last. Hidden frames drop out of the chain by themselves.
    std::vector<QWidget*> chain{txtredvoprosolelink, rtbredvopros};
    for (int i = 0; i < singleSlots; ++i)
        chain.insert(chain.end(), {txtalotvet1[size_t(i)], optalotvet1[size_t(i)], rtbalotvet1[size_t(i)]});
    for (int i = 0; i < multipleSlots; ++i)
        chain.insert(chain.end(), {txtalotvet2[size_t(i)], chkalotvet2[size_t(i)], rtbalotvet2[size_t(i)]});
    chain.insert(chain.end(), rtbalotvet3.begin(), rtbalotvet3.end());
    chain.insert(chain.end(), rtbalotvet4.begin(), rtbalotvet4.end());
    chain.insert(chain.end(), rtbsootvet4.begin(), rtbsootvet4.end());
    chain.insert(chain.end(), cboredprav4.begin(), cboredprav4.end());
    chain.insert(chain.end(), rtbalotvet5.begin(), rtbalotvet5.end());
    chain.insert(chain.end(), cboredprav5.begin(), cboredprav5.end());
    chain.insert(chain.end(), {cboredoletip, cboredvoprtip, txtredvoprnum, chkredvoprmetka, flxredvoprnum,
                               cmdredvoprfirst, cmdredvoprprevious, cmdredvoprnext, cmdredvoprlast});
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // The grid's arrows move between its cells; Tab leaves it like any other control.
    flxredvoprnum->setTabKeyNavigation(false);
}

} // namespace editor
