// The controls of the main menu window at their design places (twips).

#include "core/frmmenu.h"

#include "platform/ui/placement.h"
#include "platform/ui/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace core
{

// Builds the menu bar and the four frames of the main window, giving each control its place in
// twips. Each frame builder creates its frame inside the parent it is given, then places the
// children relative to that frame's own corner. Controls that the event handlers touch later are
// kept in members, while menu entries are found again by the name given here. Controls that belong
// to one state only, such as the discipline text box, the status label and the rating frame, are
// created hidden.
void frmmenu::buildMenus()
{
    QMenuBar* bar = menuBar();
    // m is pointed at each new title in turn, so an entry lands under the title created last
    // before it.
    QMenu* m = ui::menuTitle(bar, "mnuscen", "Тест");
    ui::menuItem(m, "mnuscenselect", "Выбрать, параметры");
    ui::menuItem(m, "mnuscenword", "Копировать в WORD");
    ui::menuSeparator(m, "mnudefice1");
    ui::menuItem(m, "mnuscenexport", "Экспорт во внешнюю базу данных");
    ui::menuItem(m, "mnuscenimport", "Импорт из внешней базы данных");
    ui::menuSeparator(m, "mnudefice2");
    ui::menuItem(m, "mnuscenexit", "Выход из программы");

    m = ui::menuTitle(bar, "mnured", "Редактор");
    ui::menuItem(m, "mnuredparam", "Разрешения");
    ui::menuItem(m, "mnuredvopr", "Вопросы");

    m = ui::menuTitle(bar, "mnures", "Результаты");
    ui::menuItem(m, "mnuresopros", "Опросы");
    ui::menuItem(m, "mnuresstat", "Статистика");

    m = ui::menuTitle(bar, "mnusys", "Система");
    ui::menuItem(m, "mnusyspols", "Пользователи");
    ui::menuItem(m, "mnusysparol", "Пароли");
    // The lookup goes by object name, so it has to follow the line that creates the entry.
    menuItem(QStringLiteral("mnusysparol"))->setEnabled(false);

    m = ui::menuTitle(bar, "mnutools", "Сервис");
    ui::menuItem(m, "mnutoolsmonit", "Мониторинг");
    // The nested entries go through sub, which leaves m on this title for the separator and the
    // second submenu below.
    QMenu* sub = ui::submenu(m, "mnutoolsconv", "Конверторы");
    ui::menuItem(sub, "mnutoolsconvfrompelk", "из специального текстового файла в ВЕЛИНОРА");
    ui::menuItem(sub, "mnutoolsconvtotxt", "из ВЕЛИНОРА в специальный текстовый файл");
    ui::menuSeparator(m, "mnutoolsdefice1");
    sub = ui::submenu(m, "mnutoolsbd", "Обслуживание баз данных");
    ui::menuItem(sub, "mnutoolsbdcompact", "Сжатие баз данных");

    m = ui::menuTitle(bar, "mnuraiting", "Рейтинг");
    ui::menuItem(m, "mnuraitingshow", "Показать заголовки");
    ui::menuItem(m, "mnuraitinghide", "Скрыть заголовки");

    m = ui::menuTitle(bar, "mnuhelp", "Помощь");
    ui::menuItem(m, "mnuhelpprog", "О программе");
}

void frmmenu::buildDisciplineFrame(QWidget* parent)
{
    Fradisciplina = ui::frame(parent, "Fradisciplina", 0, 0, 9375, 855);
    QWidget* f = Fradisciplina;
    lbldisciplin = ui::label(f, "lbldisciplin", "Выберите дисциплину:", 120, 120, 4695, 255, ui::Underlined);
    Cbodisciplina = ui::place<QComboBox>(f, "Cbodisciplina", 120, 360, 4935, 315);
    // The text box has exactly the rectangle of the combo box (120, 360, 4935 by 315), so only one
    // of the two may be visible. It starts hidden, and leaveScenEdit returns to this state.
    txtdisciplina = ui::place<QLineEdit>(f, "txtdisciplina", 120, 360, 4935, 315);
    txtdisciplina->hide();
    cmddiscadd = ui::button(f, "cmddiscadd", "Добавить", 5160, 120, 975, 255);
    cmddiscedit = ui::button(f, "cmddiscedit", "Редактировать", 6240, 120, 1335, 255);
    // Save stands under Edit and Cancel under Delete: the same left edge and width, with the top
    // at 480 instead of 120.
    cmddiscupdate = ui::button(f, "cmddiscupdate", "Сохранить", 6240, 480, 1335, 255);
    cmddiscdelete = ui::button(f, "cmddiscdelete", "Удалить", 7800, 120, 1335, 255);
    cmddisccancel = ui::button(f, "cmddisccancel", "Отменить", 7800, 480, 1335, 255);
}

void frmmenu::buildScenListFrame(QWidget* parent)
{
    frascenlist = ui::frame(parent, "frascenlist", 0, 720, 9375, 2415);
    QWidget* f = frascenlist;
    // The list ends at 120 + 7575 = 7695, which leaves 105 twips before the button column at 7800.
    // A wider list would run under the buttons.
    lstscenlist = ui::place<QListWidget>(f, "lstscenlist", 120, 240, 7575, 2010);
    // The six buttons step down by 360 twips from 240 to 2040, and the last one ends at 2295
    // inside the frame height of 2415.
    cmdscenselect = ui::button(f, "cmdscenselect", "Выбрать", 7800, 240, 1455, 255);
    cmdscenadd = ui::button(f, "cmdscenadd", "Добавить", 7800, 600, 1455, 255);
    cmdscenedit = ui::button(f, "cmdscenedit", "Редактировать", 7800, 960, 1455, 255);
    cmdscenupdate = ui::button(f, "cmdscenupdate", "Сохранить", 7800, 1320, 1455, 255);
    cmdscencancel = ui::button(f, "cmdscencancel", "Отменить", 7800, 1680, 1455, 255);
    cmdscendelete = ui::button(f, "cmdscendelete", "Удалить", 7800, 2040, 1455, 255);
}

void frmmenu::buildScenParFrame(QWidget* parent)
{
    frascenpar = ui::frame(parent, "frascenpar", 0, 3120, 9375, 3255);
    QWidget* f = frascenpar;

    // An empty name marks a caption that no handler refers to. Captions that are shown and hidden
    // later get a name and a member.
    ui::caption(f, {}, "Название", 120, 360, ui::Underlined);
    // In most rows the box starts 120 twips above its caption, here 240 against 360, so move both
    // together.
    txtscenparname = ui::place<QLineEdit>(f, "txtscenparname", 1200, 240, 8055, 285);
    ui::caption(f, {}, "Авторы", 120, 720, ui::Underlined);
    txtscenparauthor = ui::place<QLineEdit>(f, "txtscenparauthor", 1200, 600, 4575, 285);
    ui::caption(f, {}, "Дата создания", 6120, 720, ui::Underlined);
    txtscenpardate = ui::place<QLineEdit>(f, "txtscenpardate", 7320, 600, 1935, 285);
    ui::caption(f, {}, "Комментарий", 2160, 960, ui::Underlined);
    // The comment box runs from 960 to 1935 beside the two question counts. Its right edge, 3240 +
    // 6015 = 9255, matches that of the name box, 1200 + 8055.
    rtbscenparcomment = ui::place<ui::TextBox>(f, "rtbscenparcomment", 3240, 960, 6015, 975);
    rtbscenparcomment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ui::caption(f, {}, "Всего вопросов", 120, 1080, ui::Underlined);
    // Created without text: scenpar fills both counts from the database, and cmdscenaddClick sets
    // them to 0 for a new test.
    lblscenparallvopros = ui::place<QLabel>(f, "lblscenparallvopros", 1440, 1080, 495, 255);
    ui::caption(f, {}, "Помеченных", 120, 1440, ui::Underlined);
    lblscenparpomvopros = ui::place<QLabel>(f, "lblscenparpomvopros", 1200, 1440, 495, 255);

    ui::caption(f, {}, "Как предъявлять", 120, 1800, ui::Underlined);
    cboscenparnum = ui::place<QComboBox>(f, "cboscenparnum", 1560, 1680, 1575, 315);
    // The percent and number captions are kept in members because scenpar and cboscenparnumClick
    // show one caption with its box and hide the other pair.
    lblnumproc = ui::caption(f, "lblscenparnumproc", "Процент", 120, 2160, ui::Underlined);
    txtscenparnumproc = ui::place<QLineEdit>(f, "txtscenparnumproc", 840, 2040, 615, 285);
    lblnumvalue = ui::caption(f, "lblscenparnumvalue", "Число", 1560, 2160, ui::Underlined);
    txtscenparnumvalue = ui::place<QLineEdit>(f, "txtscenparnumvalue", 2160, 2040, 615, 285);

    ui::caption(f, {}, "Контроль", 120, 2520, ui::Underlined);
    cboscenpartipcon = ui::place<QComboBox>(f, "cboscenpartipcon", 960, 2400, 1575, 315);
    ui::caption(f, {}, "Порядок", 120, 2880, ui::Underlined);
    cboscenparporvopr = ui::place<QComboBox>(f, "cboscenparporvopr", 960, 2760, 1575, 315);

    ui::caption(f, {}, "Индикация", 2880, 2160, ui::Underlined);
    cboscenparindik = ui::place<QComboBox>(f, "cboscenparindik", 3840, 2040, 735, 315);
    ui::caption(f, {}, "Возвращение", 2640, 2520, ui::Underlined);
    cboscenparnaprav = ui::place<QComboBox>(f, "cboscenparnaprav", 3840, 2400, 735, 315);
    ui::caption(f, {}, "Лимиты  на вопросы", 2640, 2880, ui::Underlined);
    cboscenparlimvopr = ui::place<QComboBox>(f, "cboscenparlimvopr", 4320, 2760, 735, 315);
    // The user cannot change this box, but it still carries a value: scenpar and cmdscenaddClick
    // set its index, and scenparvalue reads it back for the save.
    cboscenparlimvopr->setEnabled(false);
    ui::caption(f, {}, "Лимит на  тест", 4680, 2160, ui::Underlined);
    cboscenparlimscen = ui::place<QComboBox>(f, "cboscenparlimscen", 5880, 2040, 735, 315);
    // Kept in a member so that cboscenparlimscenClick can show and hide it together with the time
    // box.
    lbltimescen = ui::caption(f, "lblscenpartimescen", "Время на тест", 4680, 2520, ui::Underlined);
    txtscenpartimescen = ui::place<QLineEdit>(f, "txtscenpartimescen", 5880, 2400, 855, 285);

    ui::caption(f, {}, "3, %", 6840, 2160, ui::Underlined);
    txtscenparcrit3 = ui::place<QLineEdit>(f, "txtscenparcrit3", 7200, 2040, 495, 285);
    ui::caption(f, {}, "4, %", 6840, 2520, ui::Underlined);
    txtscenparcrit4 = ui::place<QLineEdit>(f, "txtscenparcrit4", 7200, 2400, 495, 285);
    ui::caption(f, {}, "5, %", 6840, 2880, ui::Underlined);
    txtscenparcrit5 = ui::place<QLineEdit>(f, "txtscenparcrit5", 7200, 2760, 495, 285);
    ui::caption(f, {}, "Зачет, %", 7800, 2520, ui::Underlined);
    txtscenparcritzachet = ui::place<QLineEdit>(f, "txtscenparcritzachet", 8520, 2400, 495, 285);
    ui::caption(f, {}, "Досрочная 2:", 7800, 2880);
    // The check box has no text of its own; the separate label before it serves as the caption.
    chkscenparprevent = ui::place<QCheckBox>(f, "chkscenparprevent", 8880, 2760, 375, 375);
    ui::caption(f, {}, "Код:", 7800, 2160);
    txtscenparid = ui::place<QLineEdit>(f, "txtscenparid", 8160, 2040, 1095, 285);
    // For display only: scenpar writes the id here, and a save takes the id from curscenarioid,
    // not from this box.
    txtscenparid->setEnabled(false);

    lblscenparstatus = ui::place<QLabel>(f, "lblscenparstatus", 5160, 2880, 1695, 255);
    lblscenparstatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblscenparstatus->setAlignment(Qt::AlignCenter);
    // Stays hidden while tests are browsed. beginScenEdit sets the text and shows it, and a save
    // or a cancel hides it again.
    lblscenparstatus->hide();
}

void frmmenu::buildRaitingFrame(QWidget* parent)
{
    // Placed at 0, 0 like the discipline frame and hidden at the end of this method;
    // mnuraitingshowClick shows it once a record has been read.
    frascenraiting = ui::frame(parent, "frascenraiting", 0, 0, 9495, 3015);
    QWidget* f = frascenraiting;
    lblscenmsgraiting = ui::label(f, "lblscenmsgraiting", "Надпись:", 240, 120, 735, 255);
    rtbscenmsgraiting = ui::place<ui::TextBox>(f, "rtbscenmsgraiting", 120, 360, 3135, 735);
    rtbscenmsgraiting->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Index i ties together a label, a heading box and a tab page. The rating handlers run over
    // the same 0 to 4, so the number of levels must change everywhere at once.
    for (int i = 0; i < 5; ++i) {
        // The name keeps the zero-based index while the caption counts from one: i = 4 gives
        // "Закладка 5:" at 1200 + 360 * 4 = 2640, with its box at 2520.
        lblscenraiting[i] = ui::label(f, ui::indexedName("lblscenraiting", i),
                                      QStringLiteral("Закладка %1:").arg(i + 1), 120, 1200 + 360 * i, 975, 255);
        rtbscenraiting[i] =
            ui::place<ui::TextBox>(f, ui::indexedName("rtbscenraiting", i), 1080, 1080 + 360 * i, 1455, 375);
    }
    // Level with the fifth heading box, whose top is 1080 + 360 * 4 = 2520.
    cmdscenraitingrec = ui::button(f, "cmdscenraitingrec", "Запись", 2580, 2520, 735, 375);
    tabscenraiting = ui::place<QTabWidget>(f, "tabscenraiting", 3360, 120, 6015, 2775);
    for (int i = 0; i < 5; ++i) {
        // The page is created without a parent; addTab below hands it to the tab widget, which
        // then owns it and the text box on it.
        auto* page = new QWidget;
        // The page begins below the tab titles, which take the upper 300 twips of the control.
        rtbscenraitingzagolovok[i] = ui::place<ui::TextBox>(page, ui::indexedName("rtbscenraitingzagolovok", i),
                                                            120 - 60, 360 - 300, 5775, 2295);
        rtbscenraitingzagolovok[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The title stays empty until mnuraitingshowClick sets it from the record. Pages are added
        // in order, so tab index i matches array index i.
        tabscenraiting->addTab(page, QString());
    }
    frascenraiting->hide();
}

} // namespace core
