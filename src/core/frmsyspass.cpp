#include "core/frmsyspass.h"

#include "core/globals.h"
#include "core/navigation.h"
#include "core/scrambler.h"
#include "platform/codepage.h"
#include "platform/db/systemfiles.h"
#include "platform/ui/prompt.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace core {

namespace {

// The captions were drawn for a narrower font than Linux has; a control grows to its text
// rather than cut it.
void fitWidth(QWidget* w)
{
    if (w->sizeHint().width() > w->width())
        w->resize(w->sizeHint().width(), w->height());
}

template <class W> W* place(W* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(ui::fromTwips(left, top, width, height));
    return w;
}

} // namespace

frmsyspass::frmsyspass(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmsyspass"));
    setWindowTitle(QStringLiteral("Системные пароли"));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    frapassbase = place(new QGroupBox(QStringLiteral("Пароль владельца базы данных ") + db::ownerAccount, central),
                        "frapassbase", 120, 240, 9375, 2535);
    lblpassbasedecr =
        place(new QLabel(QStringLiteral("Нешифрованный пароль:"), frapassbase), "lblpassbasedecr", 120, 360, 1935, 255);
    txtpassbasedecr = place(new QLineEdit(frapassbase), "txtpassbasedecr", 120, 720, 3015, 285);
    // The owner password is never shown in clear on the screen; the box still takes a new one.
    txtpassbasedecr->setEchoMode(QLineEdit::Password);
    lblpassbaseencr =
        place(new QLabel(QStringLiteral("Зашифрованный пароль:"), frapassbase), "lblpassbaseencr", 3600, 360, 2775, 255);
    txtpassbaseencr = place(new QLineEdit(frapassbase), "txtpassbaseencr", 3600, 720, 3135, 285);
    cmdpassbaseencr = place(new QPushButton(QStringLiteral("Отобразить зашифрованный пароль"), frapassbase),
                            "cmdpassbaseencr", 120, 1080, 3015, 375);
    cmdpassbasedecr = place(new QPushButton(QStringLiteral("Отобразить нешифрованный пароль"), frapassbase),
                            "cmdpassbasedecr", 3600, 1080, 3135, 375);
    lblpassbasetext = place(new QLabel(QStringLiteral("Действия по ручной смене пароля."), frapassbase),
                            "lblpassbasetext", 120, 1560, 6615, 855);
    lblpassbasetext->setWordWrap(true);
    lblpassbasetext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblpassbasedecr->resize(txtpassbasedecr->width(), lblpassbasedecr->height());
    lblpassbaseencr->resize(txtpassbaseencr->width(), lblpassbaseencr->height());
    fitWidth(cmdpassbaseencr);
    fitWidth(cmdpassbasedecr);
    const int overlap = cmdpassbaseencr->geometry().right() + ui::twipsToPixels(120) - txtpassbaseencr->x();
    if (overlap > 0) {
        for (QWidget* w : {static_cast<QWidget*>(lblpassbaseencr), static_cast<QWidget*>(txtpassbaseencr),
                           static_cast<QWidget*>(cmdpassbasedecr)})
            w->move(w->x() + overlap, w->y());
    }
    // The instructions take the width of the frame.
    lblpassbasetext->setGeometry(ui::fromTwips(120, 1560, 9375 - 2 * 120, 2535 - 1560 - 60));

    mnusyspass = menuBar()->addMenu(QStringLiteral("Пароль"));
    mnusyspass->setObjectName(QStringLiteral("mnusyspass"));
    mnusyspassexit = mnusyspass->addAction(QStringLiteral("Выход в основное меню"));
    mnusyspassexit->setObjectName(QStringLiteral("mnusyspassexit"));

    connect(cmdpassbaseencr, &QPushButton::clicked, this, [this] { cmdpassbaseencrClick(); });
    connect(cmdpassbasedecr, &QPushButton::clicked, this, [this] { cmdpassbasedecrClick(); });
    connect(mnusyspassexit, &QAction::triggered, this, [this] { mnusyspassexitClick(); });
}

void frmsyspass::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!activated_) {
        activated_ = true;
        activate();
    }
}

void frmsyspass::activate()
{
    txtpassbasedecr->setText(globals().ownerpassword);
    cmdpassbaseencrClick();
    lblpassbasetext->setText(
        QStringLiteral("Для изменения пароля проверьте взаимооднозначность шифрования. Установите свойство "
                       "PASSWORDBASE файла zmconf10.ini равным значению текстового окна: Зашифрованный пароль. Это "
                       "будет соответствовать паролю в окне: Нешифрованный пароль."));
}

void frmsyspass::cmdpassbaseencrClick()
{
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
    passseed();
    passxor();
    passencode();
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
    passdecode();
    passxor();
    txtpassbasedecr->setText(platform::fromCp1251(g.passwork));
    g.passwork.clear();
}

void frmsyspass::mnusyspassexitClick()
{
    switchwindow(WindowId::frmmenu);
}

} // namespace core
