#include "core/frmabout.h"

#include "core/guard.h"
#include "core/navigation.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace core
{

namespace
{

// A line of the etched separator, placed to the pixel: the twips of the design give only its top.
QFrame* etchLine(QWidget* parent, const char* name, const QColor& color, int top, int height)
{
    auto* line = ui::place<QFrame>(parent, name, 84, 0, 5309, 0);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, color);
    line->setPalette(p);
    line->setGeometry(line->x(), top, line->width(), height);
    return line;
}

void blackText(QLabel* label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // A fixed dialog frame, no minimize or maximize box; a dialog window stays out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::sizeFromTwips(5730, 3600));

    lblTitle = ui::place<QLabel>(this, "lblTitle", 1050, 240, 3885, 480);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    blackText(lblTitle);

    lblVersion = ui::place<QLabel>(this, "lblVersion", 1050, 780, 3885, 225);

    lblDescription =
        ui::label(this, "lblDescription", "Модуль администрирования программы Велинора", 1050, 1125, 3885, 1170);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    blackText(lblDescription);

    // An etched separator: a grey line and just below it a white one two pixels high.
    Line1_1 = etchLine(this, "Line1_1", QColor(128, 128, 128), ui::twipsToPixels(2430), 1);
    Line1_0 = etchLine(this, "Line1_0", Qt::white, ui::twipsToPixels(2430) + 1, 2);

    cmdOK = ui::button(this, "cmdOK", "OK", 4245, 2625, 1260, 345);
    cmdOK->setDefault(true);
    connectGuarded(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOKClick);

    load();
}

void frmAbout::load()
{
    setWindowTitle(QStringLiteral("About ") + ui::applicationTitle);
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(programVersion.major)
                            .arg(programVersion.minor)
                            .arg(programVersion.revision));
    lblTitle->setText(ui::applicationTitle);
}

void frmAbout::reject()
{
    cmdOK->click();
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    // Not the dialog's reject (that is "OK"): the close box closes the window, and with it the program.
    event->accept();
}

void frmAbout::cmdOKClick()
{
    switchwindow(WindowId::frmmenu);
}

} // namespace core
