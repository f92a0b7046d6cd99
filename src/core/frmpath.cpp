#include "core/frmpath.h"

#include "core/clsvelrconf.h"
#include "core/guard.h"
#include "platform/paths.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core
{

Frmpath::Frmpath(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmpath"));
    setWindowTitle(QStringLiteral("Параметры"));
    setFixedSize(ui::sizeFromTwips(6690, 3195));

    Lblpath =
        ui::label(this, "Lblpath", "Каталог с файлами баз данных и файлами документов \"сложных\" вопросов: ", 240, 720,
                  6135, 255);
    // The caption was drawn for a narrower font than Linux has: two lines, ending where one would.
    Lblpath->setGeometry(ui::fromTwips(240, 720 - 255, 6135, 2 * 255));
    Lblpath->setWordWrap(true);
    Lblpath->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Txtpath = ui::place<QLineEdit>(this, "Txtpath", 240, 1080, 6255, 375);
    Cmdpathedit = ui::button(this, "Cmdpathedit", "Обзор ...", 240, 1680, 1455, 375);
    CmdpathOK = ui::button(this, "CmdpathOK", "OK", 3480, 2640, 1335, 375);
    Cmdpathclose = ui::button(this, "Cmdpathclose", "Закрыть", 5160, 2640, 1335, 375);

    connectGuarded(Cmdpathedit, &QPushButton::clicked, this, &Frmpath::cmdpatheditClick);
    connectGuarded(CmdpathOK, &QPushButton::clicked, this, &Frmpath::cmdpathOKClick);
    connectGuarded(Cmdpathclose, &QPushButton::clicked, this, &Frmpath::cmdpathcloseClick);

    load();
}

void Frmpath::load()
{
    Clsvelrconf conf;
    conf.readfromfile();
    Txtpath->setText(conf.pathpicture());
}

void Frmpath::cmdpatheditClick()
{
    const std::optional<QString> chosen = ui::prompt().openFile(ui::FileRequest{});
    if (!chosen)
        return; // cancelled: the box keeps its text
    // The folder is the path less the file's name and the separator before it.
    const QString path = *chosen;
    const QString name = platform::fileNameOf(path);
    const qsizetype folderLength = path.size() - (name.size() + 1);
    if (name.isEmpty() || folderLength < 0) {
        ui::prompt().message(QStringLiteral("Неизвестная ошибка открытия каталога"));
        return;
    }
    Txtpath->setText(path.left(folderLength));
}

void Frmpath::cmdpathOKClick()
{
    Clsvelrconf conf; // read again so that PASSWORDBASE stays as the file has it
    conf.readfromfile();
    // Taken as typed, not trimmed nor checked: a wrong folder brings this dialog back at the next start.
    const QString folder = Txtpath->text();
    conf.setDsn(platform::joinPath(folder, QStringLiteral("zedo32.mdb")));
    conf.setDsn1(platform::joinPath(folder, QStringLiteral("otveti.mdb")));
    conf.setDsn2(platform::joinPath(folder, QStringLiteral("voprpici.mdb")));
    conf.setSystemdatabase(platform::joinPath(folder, QStringLiteral("zelmar32.mdw")));
    conf.setPathpicture(folder);
    try {
        conf.savetofile();
    } catch (const ConfigWriteError& e) {
        ui::prompt().message(e.message(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    const QString ini = conf.iniPath();
    ui::prompt().message(QStringLiteral("Введенная информация записана в файл ") + ini +
                         QStringLiteral(". Для проверки правильности запустите программу еще раз. При необходимости "
                                        "файл ") +
                         ini + QStringLiteral(" можно отредактировать вручную."));
    close(); // the only window: the program ends
}

void Frmpath::cmdpathcloseClick()
{
    close();
}

} // namespace core
