#include "core/frmpath.h"

#include "core/clsvelrconf.h"
#include "core/navigation.h"
#include "platform/paths.h"
#include "platform/ui/prompt.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core {

namespace {

template <class W> W* place(W* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(ui::fromTwips(left, top, width, height));
    return w;
}

} // namespace

Frmpath::Frmpath(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmpath"));
    setWindowTitle(QStringLiteral("Параметры"));
    setFixedSize(ui::sizeFromTwips(6690, 3195));

    Lblpath = place(new QLabel(QStringLiteral("Каталог с файлами баз данных и файлами документов \"сложных\" "
                                              "вопросов: "),
                               this),
                    "Lblpath", 240, 720, 6135, 255);
    // The caption was drawn for a narrower font than Linux has: two lines, ending where one would.
    Lblpath->setGeometry(ui::fromTwips(240, 720 - 255, 6135, 2 * 255));
    Lblpath->setWordWrap(true);
    Lblpath->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Txtpath = place(new QLineEdit(this), "Txtpath", 240, 1080, 6255, 375);
    Cmdpathedit = place(new QPushButton(QStringLiteral("Обзор ..."), this), "Cmdpathedit", 240, 1680, 1455, 375);
    CmdpathOK = place(new QPushButton(QStringLiteral("OK"), this), "CmdpathOK", 3480, 2640, 1335, 375);
    Cmdpathclose = place(new QPushButton(QStringLiteral("Закрыть"), this), "Cmdpathclose", 5160, 2640, 1335, 375);

    connect(Cmdpathedit, &QPushButton::clicked, this, [this] { runHandler([this] { cmdpatheditClick(); }); });
    connect(CmdpathOK, &QPushButton::clicked, this, [this] { runHandler([this] { cmdpathOKClick(); }); });
    connect(Cmdpathclose, &QPushButton::clicked, this, [this] { runHandler([this] { cmdpathcloseClick(); }); });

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
