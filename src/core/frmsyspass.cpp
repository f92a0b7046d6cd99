/*
 * Builds a window with two password boxes side by side, plain on the left and scrambled on the
 * right, and converts the text of either box into the other. Both directions go through the shared
 * passwork buffer and the program-wide generator: the handler checks its input, loads passwork,
 * calls the scrambler steps in their fixed order, shows the result and empties the buffer. The
 * first show fills the plain box from ownerpassword and derives the scrambled one from it. The
 * steps also read passseedstring, so dbconnect must have run before.
 */
#include "core/frmsyspass.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "core/scrambler.h"
#include "core/systemfiles.h"
#include "platform/codepage.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace core
{

frmsyspass::frmsyspass(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmsyspass"));
    setWindowTitle(QStringLiteral("Системные пароли"));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    frapassbase = ui::frame(central, "frapassbase", 120, 240, 9375, 2535,
                            QStringLiteral("Пароль владельца базы данных ") + ownerAccount);
    lblpassbasedecr = ui::label(frapassbase, "lblpassbasedecr", "Нешифрованный пароль:", 120, 360, 1935, 255);
    txtpassbasedecr = ui::place<QLineEdit>(frapassbase, "txtpassbasedecr", 120, 720, 3015, 285);
    // The owner password is never shown in clear on the screen; the box still takes a new one.
    txtpassbasedecr->setEchoMode(QLineEdit::Password);
    lblpassbaseencr = ui::label(frapassbase, "lblpassbaseencr", "Зашифрованный пароль:", 3600, 360, 2775, 255);
    txtpassbaseencr = ui::place<QLineEdit>(frapassbase, "txtpassbaseencr", 3600, 720, 3135, 285);
    cmdpassbaseencr =
        ui::button(frapassbase, "cmdpassbaseencr", "Отобразить зашифрованный пароль", 120, 1080, 3015, 375);
    cmdpassbasedecr =
        ui::button(frapassbase, "cmdpassbasedecr", "Отобразить нешифрованный пароль", 3600, 1080, 3135, 375);
    lblpassbasetext =
        ui::label(frapassbase, "lblpassbasetext", "Действия по ручной смене пароля.", 120, 1560, 6615, 855);
    lblpassbasetext->setWordWrap(true);
    lblpassbasetext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each caption gets the width of its box and keeps its own height, so the columns stay aligned
    // when the boxes move below.
    lblpassbasedecr->resize(txtpassbasedecr->width(), lblpassbasedecr->height());
    lblpassbaseencr->resize(txtpassbaseencr->width(), lblpassbaseencr->height());
    ui::growToText(cmdpassbaseencr);
    ui::growToText(cmdpassbasedecr);
    // The left button may have grown past the start of the right column. In design units it ends
    // at 120 + 3015 = 3135 and the column starts at 3600, so with the 120 gap it can grow by about
    // 345 before anything moves. Beyond that, caption, box and button shift right by the same
    // amount and stay in line.
    const int overlap = cmdpassbaseencr->geometry().right() + ui::twipsToPixels(120) - txtpassbaseencr->x();
    if (overlap > 0) {
        for (QWidget* w : {static_cast<QWidget*>(lblpassbaseencr), static_cast<QWidget*>(txtpassbaseencr),
                           static_cast<QWidget*>(cmdpassbasedecr)})
            w->move(w->x() + overlap, w->y());
    }
    // The instructions take the width of the frame.
    lblpassbasetext->setGeometry(ui::fromTwips(120, 1560, 9375 - 2 * 120, 2535 - 1560 - 60));

    mnusyspass = ui::menuTitle(menuBar(), "mnusyspass", "Пароль");
    mnusyspassexit = ui::menuItem(mnusyspass, "mnusyspassexit", "Выход в основное меню");

    connectGuarded(cmdpassbaseencr, &QPushButton::clicked, this, &frmsyspass::cmdpassbaseencrClick);
    connectGuarded(cmdpassbasedecr, &QPushButton::clicked, this, &frmsyspass::cmdpassbasedecrClick);
    connectGuarded(mnusyspassexit, &QAction::triggered, this, &frmsyspass::mnusyspassexitClick);
}

void frmsyspass::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!activated_) {
        // Set before activate runs, so a later show event, or a failure inside activate, does not
        // load the password again over what the user has typed.
        activated_ = true;
        runGuarded([this] { activate(); });
    }
}

void frmsyspass::activate()
{
    txtpassbasedecr->setText(globals().ownerpassword);
    // Runs the same handler as the button, so the two boxes agree from the start.
    cmdpassbaseencrClick();
    lblpassbasetext->setText(
        QStringLiteral("Для изменения пароля проверьте взаимооднозначность шифрования. Установите свойство "
                       "PASSWORDBASE файла zmconf10.ini равным значению текстового окна: Зашифрованный пароль. Это "
                       "будет соответствовать паролю в окне: Нешифрованный пароль."));
}

void frmsyspass::cmdpassbaseencrClick()
{
    // Counts the characters Windows-1251 lacks. The scrambler works on bytes of that code page, so
    // such a password is refused and the scrambled box keeps its old text.
    qsizetype unmappable = 0;
    const QByteArray plain = platform::toCp1251(txtpassbasedecr->text(), &unmappable);
    if (unmappable > 0) {
        ui::prompt().message(QStringLiteral("Нешифрованный пароль содержит символы, которых нет в кодовой странице "
                                            "Windows-1251. Такой пароль нельзя зашифровать."),
                             ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    Globals& g = globals();
    g.passwork = plain;
    // Seeding comes first on every conversion, because each passxor moves the generator on;
    // without it a second click would give a different text for the same password.
    passseed();
    passxor();
    passencode();
    // passencode yields only codes 48 to 111, which are plain ASCII, so Latin-1 shows them
    // unchanged.
    txtpassbaseencr->setText(QString::fromLatin1(g.passwork));
    g.passwork.clear();
}

void frmsyspass::cmdpassbasedecrClick()
{
    qsizetype unmappable = 0;
    const QByteArray scrambled = platform::toCp1251(txtpassbaseencr->text(), &unmappable);
    // Only what the scrambler wrote can be unscrambled; anything else would give a password
    // that no testing station would accept.
    if (unmappable > 0 || !scrambler::isScrambledForm(scrambled)) {
        ui::prompt().message(QStringLiteral("Текст в окне \"Зашифрованный пароль\" не является зашифрованным паролем."),
                             ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    Globals& g = globals();
    g.passwork = scrambled;
    passseed();
    // The reverse order of scrambling: the packed characters must become bytes again before the
    // XOR, which draws one number per password byte.
    passdecode();
    passxor();
    txtpassbasedecr->setText(platform::fromCp1251(g.passwork));
    g.passwork.clear();
}

void frmsyspass::mnusyspassexitClick()
{
    // switchwindow closes this window but defers its deletion to the event loop, so this handler
    // can still return normally.
    switchwindow(WindowId::frmmenu);
}

} // namespace core
