#include "core/frmabout.h"

#include "core/navigation.h"
#include "platform/ui/prompt.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace core {

namespace {

int px(int twips)
{
    return ui::twipsToPixels(twips);
}

QFrame* etchLine(QWidget* parent, const char* name, const QColor& color, int top, int height)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, color);
    line->setPalette(p);
    line->setGeometry(px(84), top, px(5309), height);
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
    setFixedSize(px(5730), px(3600));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(px(1050), px(240), px(3885), px(480));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    blackText(lblTitle);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(px(1050), px(780), px(3885), px(225));

    lblDescription = new QLabel(QStringLiteral("Модуль администрирования программы Велинора"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(px(1050), px(1125), px(3885), px(1170));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    blackText(lblDescription);

    // An etched separator: a grey line and just below it a white one two pixels high.
    Line1_1 = etchLine(this, "Line1_1", QColor(128, 128, 128), px(2430), 1);
    Line1_0 = etchLine(this, "Line1_0", Qt::white, px(2430) + 1, 2);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(4245), px(2625), px(1260), px(345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { runHandler([this] { cmdOKClick(); }); });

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
