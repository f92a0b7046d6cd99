// The controls of the main menu window at their design places (twips).

#include "core/frmmenu.h"

#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace core
{

namespace
{

int tw(int twips)
{
    return ui::twipsToPixels(twips);
}

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(ui::fromTwips(left, top, width, height));
}

template <class W> W* control(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    place(w, left, top, width, height);
    return w;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                    int height)
{
    auto* b = control<QPushButton>(parent, name, left, top, width, height);
    b->setText(caption);
    return b;
}

// A caption label, placed by its top-left corner and as wide as its text.
QLabel* caption(QWidget* parent, const QString& text, int left, int top, bool underlined = true)
{
    auto* l = new QLabel(text, parent);
    if (underlined) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    l->move(tw(left), tw(top));
    l->adjustSize();
    return l;
}

QMenu* title(QMenuBar* bar, const QString& name, const QString& text)
{
    QMenu* m = bar->addMenu(text);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

QMenu* submenu(QMenu* menu, const QString& name, const QString& text)
{
    QMenu* m = menu->addMenu(text);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

void item(QMenu* menu, const QString& name, const QString& text)
{
    menu->addAction(text)->setObjectName(name);
}

void separator(QMenu* menu, const QString& name)
{
    menu->addSeparator()->setObjectName(name);
}

QGroupBox* frame(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    return control<QGroupBox>(parent, name, left, top, width, height);
}

} // namespace

void frmmenu::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* m = title(bar, QStringLiteral("mnuscen"), QStringLiteral("Тест"));
    item(m, QStringLiteral("mnuscenselect"), QStringLiteral("Выбрать, параметры"));
    item(m, QStringLiteral("mnuscenword"), QStringLiteral("Копировать в WORD"));
    separator(m, QStringLiteral("mnudefice1"));
    item(m, QStringLiteral("mnuscenexport"), QStringLiteral("Экспорт во внешнюю базу данных"));
    item(m, QStringLiteral("mnuscenimport"), QStringLiteral("Импорт из внешней базы данных"));
    separator(m, QStringLiteral("mnudefice2"));
    item(m, QStringLiteral("mnuscenexit"), QStringLiteral("Выход из программы"));

    m = title(bar, QStringLiteral("mnured"), QStringLiteral("Редактор"));
    item(m, QStringLiteral("mnuredparam"), QStringLiteral("Разрешения"));
    item(m, QStringLiteral("mnuredvopr"), QStringLiteral("Вопросы"));

    m = title(bar, QStringLiteral("mnures"), QStringLiteral("Результаты"));
    item(m, QStringLiteral("mnuresopros"), QStringLiteral("Опросы"));
    item(m, QStringLiteral("mnuresstat"), QStringLiteral("Статистика"));

    m = title(bar, QStringLiteral("mnusys"), QStringLiteral("Система"));
    item(m, QStringLiteral("mnusyspols"), QStringLiteral("Пользователи"));
    item(m, QStringLiteral("mnusysparol"), QStringLiteral("Пароли"));
    menuItem(QStringLiteral("mnusysparol"))->setEnabled(false);

    m = title(bar, QStringLiteral("mnutools"), QStringLiteral("Сервис"));
    item(m, QStringLiteral("mnutoolsmonit"), QStringLiteral("Мониторинг"));
    QMenu* sub = submenu(m, QStringLiteral("mnutoolsconv"), QStringLiteral("Конверторы"));
    item(sub, QStringLiteral("mnutoolsconvfrompelk"), QStringLiteral("из специального текстового файла в ВЕЛИНОРА"));
    item(sub, QStringLiteral("mnutoolsconvtotxt"), QStringLiteral("из ВЕЛИНОРА в специальный текстовый файл"));
    separator(m, QStringLiteral("mnutoolsdefice1"));
    sub = submenu(m, QStringLiteral("mnutoolsbd"), QStringLiteral("Обслуживание баз данных"));
    item(sub, QStringLiteral("mnutoolsbdcompact"), QStringLiteral("Сжатие баз данных"));

    m = title(bar, QStringLiteral("mnuraiting"), QStringLiteral("Рейтинг"));
    item(m, QStringLiteral("mnuraitingshow"), QStringLiteral("Показать заголовки"));
    item(m, QStringLiteral("mnuraitinghide"), QStringLiteral("Скрыть заголовки"));

    m = title(bar, QStringLiteral("mnuhelp"), QStringLiteral("Помощь"));
    item(m, QStringLiteral("mnuhelpprog"), QStringLiteral("О программе"));
}

void frmmenu::buildDisciplineFrame(QWidget* parent)
{
    Fradisciplina = frame(parent, QStringLiteral("Fradisciplina"), 0, 0, 9375, 855);
    QWidget* f = Fradisciplina;
    lbldisciplin = control<QLabel>(f, QStringLiteral("lbldisciplin"), 120, 120, 4695, 255);
    lbldisciplin->setText(QStringLiteral("Выберите дисциплину:"));
    QFont underlined = lbldisciplin->font();
    underlined.setUnderline(true);
    lbldisciplin->setFont(underlined);
    Cbodisciplina = control<QComboBox>(f, QStringLiteral("Cbodisciplina"), 120, 360, 4935, 315);
    txtdisciplina = control<QLineEdit>(f, QStringLiteral("txtdisciplina"), 120, 360, 4935, 315);
    txtdisciplina->hide();
    cmddiscadd = button(f, QStringLiteral("cmddiscadd"), QStringLiteral("Добавить"), 5160, 120, 975, 255);
    cmddiscedit = button(f, QStringLiteral("cmddiscedit"), QStringLiteral("Редактировать"), 6240, 120, 1335, 255);
    cmddiscupdate = button(f, QStringLiteral("cmddiscupdate"), QStringLiteral("Сохранить"), 6240, 480, 1335, 255);
    cmddiscdelete = button(f, QStringLiteral("cmddiscdelete"), QStringLiteral("Удалить"), 7800, 120, 1335, 255);
    cmddisccancel = button(f, QStringLiteral("cmddisccancel"), QStringLiteral("Отменить"), 7800, 480, 1335, 255);
}

void frmmenu::buildScenListFrame(QWidget* parent)
{
    frascenlist = frame(parent, QStringLiteral("frascenlist"), 0, 720, 9375, 2415);
    QWidget* f = frascenlist;
    lstscenlist = control<QListWidget>(f, QStringLiteral("lstscenlist"), 120, 240, 7575, 2010);
    cmdscenselect = button(f, QStringLiteral("cmdscenselect"), QStringLiteral("Выбрать"), 7800, 240, 1455, 255);
    cmdscenadd = button(f, QStringLiteral("cmdscenadd"), QStringLiteral("Добавить"), 7800, 600, 1455, 255);
    cmdscenedit = button(f, QStringLiteral("cmdscenedit"), QStringLiteral("Редактировать"), 7800, 960, 1455, 255);
    cmdscenupdate = button(f, QStringLiteral("cmdscenupdate"), QStringLiteral("Сохранить"), 7800, 1320, 1455, 255);
    cmdscencancel = button(f, QStringLiteral("cmdscencancel"), QStringLiteral("Отменить"), 7800, 1680, 1455, 255);
    cmdscendelete = button(f, QStringLiteral("cmdscendelete"), QStringLiteral("Удалить"), 7800, 2040, 1455, 255);
}

void frmmenu::buildScenParFrame(QWidget* parent)
{
    frascenpar = frame(parent, QStringLiteral("frascenpar"), 0, 3120, 9375, 3255);
    QWidget* f = frascenpar;

    caption(f, QStringLiteral("Название"), 120, 360);
    txtscenparname = control<QLineEdit>(f, QStringLiteral("txtscenparname"), 1200, 240, 8055, 285);
    caption(f, QStringLiteral("Авторы"), 120, 720);
    txtscenparauthor = control<QLineEdit>(f, QStringLiteral("txtscenparauthor"), 1200, 600, 4575, 285);
    caption(f, QStringLiteral("Дата создания"), 6120, 720);
    txtscenpardate = control<QLineEdit>(f, QStringLiteral("txtscenpardate"), 7320, 600, 1935, 285);
    caption(f, QStringLiteral("Комментарий"), 2160, 960);
    rtbscenparcomment = control<QPlainTextEdit>(f, QStringLiteral("rtbscenparcomment"), 3240, 960, 6015, 975);
    rtbscenparcomment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    caption(f, QStringLiteral("Всего вопросов"), 120, 1080);
    lblscenparallvopros = control<QLabel>(f, QStringLiteral("lblscenparallvopros"), 1440, 1080, 495, 255);
    caption(f, QStringLiteral("Помеченных"), 120, 1440);
    lblscenparpomvopros = control<QLabel>(f, QStringLiteral("lblscenparpomvopros"), 1200, 1440, 495, 255);

    caption(f, QStringLiteral("Как предъявлять"), 120, 1800);
    cboscenparnum = control<QComboBox>(f, QStringLiteral("cboscenparnum"), 1560, 1680, 1575, 315);
    lblnumproc = caption(f, QStringLiteral("Процент"), 120, 2160);
    lblnumproc->setObjectName(QStringLiteral("lblscenparnumproc"));
    txtscenparnumproc = control<QLineEdit>(f, QStringLiteral("txtscenparnumproc"), 840, 2040, 615, 285);
    lblnumvalue = caption(f, QStringLiteral("Число"), 1560, 2160);
    lblnumvalue->setObjectName(QStringLiteral("lblscenparnumvalue"));
    txtscenparnumvalue = control<QLineEdit>(f, QStringLiteral("txtscenparnumvalue"), 2160, 2040, 615, 285);

    caption(f, QStringLiteral("Контроль"), 120, 2520);
    cboscenpartipcon = control<QComboBox>(f, QStringLiteral("cboscenpartipcon"), 960, 2400, 1575, 315);
    caption(f, QStringLiteral("Порядок"), 120, 2880);
    cboscenparporvopr = control<QComboBox>(f, QStringLiteral("cboscenparporvopr"), 960, 2760, 1575, 315);

    caption(f, QStringLiteral("Индикация"), 2880, 2160);
    cboscenparindik = control<QComboBox>(f, QStringLiteral("cboscenparindik"), 3840, 2040, 735, 315);
    caption(f, QStringLiteral("Возвращение"), 2640, 2520);
    cboscenparnaprav = control<QComboBox>(f, QStringLiteral("cboscenparnaprav"), 3840, 2400, 735, 315);
    caption(f, QStringLiteral("Лимиты  на вопросы"), 2640, 2880);
    cboscenparlimvopr = control<QComboBox>(f, QStringLiteral("cboscenparlimvopr"), 4320, 2760, 735, 315);
    cboscenparlimvopr->setEnabled(false);
    caption(f, QStringLiteral("Лимит на  тест"), 4680, 2160);
    cboscenparlimscen = control<QComboBox>(f, QStringLiteral("cboscenparlimscen"), 5880, 2040, 735, 315);
    lbltimescen = caption(f, QStringLiteral("Время на тест"), 4680, 2520);
    lbltimescen->setObjectName(QStringLiteral("lblscenpartimescen"));
    txtscenpartimescen = control<QLineEdit>(f, QStringLiteral("txtscenpartimescen"), 5880, 2400, 855, 285);

    caption(f, QStringLiteral("3, %"), 6840, 2160);
    txtscenparcrit3 = control<QLineEdit>(f, QStringLiteral("txtscenparcrit3"), 7200, 2040, 495, 285);
    caption(f, QStringLiteral("4, %"), 6840, 2520);
    txtscenparcrit4 = control<QLineEdit>(f, QStringLiteral("txtscenparcrit4"), 7200, 2400, 495, 285);
    caption(f, QStringLiteral("5, %"), 6840, 2880);
    txtscenparcrit5 = control<QLineEdit>(f, QStringLiteral("txtscenparcrit5"), 7200, 2760, 495, 285);
    caption(f, QStringLiteral("Зачет, %"), 7800, 2520);
    txtscenparcritzachet = control<QLineEdit>(f, QStringLiteral("txtscenparcritzachet"), 8520, 2400, 495, 285);
    caption(f, QStringLiteral("Досрочная 2:"), 7800, 2880, false);
    chkscenparprevent = control<QCheckBox>(f, QStringLiteral("chkscenparprevent"), 8880, 2760, 375, 375);
    caption(f, QStringLiteral("Код:"), 7800, 2160, false);
    txtscenparid = control<QLineEdit>(f, QStringLiteral("txtscenparid"), 8160, 2040, 1095, 285);
    txtscenparid->setEnabled(false);

    lblscenparstatus = control<QLabel>(f, QStringLiteral("lblscenparstatus"), 5160, 2880, 1695, 255);
    lblscenparstatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblscenparstatus->setAlignment(Qt::AlignCenter);
    lblscenparstatus->hide();
}

void frmmenu::buildRaitingFrame(QWidget* parent)
{
    frascenraiting = frame(parent, QStringLiteral("frascenraiting"), 0, 0, 9495, 3015);
    QWidget* f = frascenraiting;
    lblscenmsgraiting = control<QLabel>(f, QStringLiteral("lblscenmsgraiting"), 240, 120, 735, 255);
    lblscenmsgraiting->setText(QStringLiteral("Надпись:"));
    rtbscenmsgraiting = control<QPlainTextEdit>(f, QStringLiteral("rtbscenmsgraiting"), 120, 360, 3135, 735);
    rtbscenmsgraiting->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int i = 0; i < 5; ++i) {
        lblscenraiting[i] =
            control<QLabel>(f, QStringLiteral("lblscenraiting_%1").arg(i), 120, 1200 + 360 * i, 975, 255);
        lblscenraiting[i]->setText(QStringLiteral("Закладка %1:").arg(i + 1));
        rtbscenraiting[i] =
            control<QPlainTextEdit>(f, QStringLiteral("rtbscenraiting_%1").arg(i), 1080, 1080 + 360 * i, 1455, 375);
    }
    cmdscenraitingrec = button(f, QStringLiteral("cmdscenraitingrec"), QStringLiteral("Запись"), 2580, 2520, 735, 375);
    tabscenraiting = control<QTabWidget>(f, QStringLiteral("tabscenraiting"), 3360, 120, 6015, 2775);
    for (int i = 0; i < 5; ++i) {
        auto* page = new QWidget;
        // The page begins below the tab titles, which take the upper 300 twips of the control.
        rtbscenraitingzagolovok[i] = control<QPlainTextEdit>(page, QStringLiteral("rtbscenraitingzagolovok_%1").arg(i),
                                                             120 - 60, 360 - 300, 5775, 2295);
        rtbscenraitingzagolovok[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        tabscenraiting->addTab(page, QString());
    }
    frascenraiting->hide();
}

} // namespace core
