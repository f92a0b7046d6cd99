#include "results/frmmonit.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "core/startup.h"
#include "platform/ui/busy.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/placement.h"
#include "results/frmmonit_rows.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

namespace results
{

frmmonit::frmmonit(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmmonit"));
    setWindowTitle(QStringLiteral("Монитор преподавателя"));
    // Load: the connection set-up has run at start and does nothing here.
    core::dbconnect();

    QMenu* mnumonit = ui::menuTitle(menuBar(), "mnumonit", "Монитор");
    mnumonitexit = ui::menuItem(mnumonit, "mnumonitexit", "Выход в меню");

    auto* central = new QWidget(this);
    central->setFont(ui::dialogFont());
    setCentralWidget(central);
    flxmonit = ui::place<ui::FlexGrid>(central, "flxmonit", 0, 0, 8415, 6135);
    cmdmonitrefresh = ui::button(central, "cmdmonitrefresh", "Обновить ", 8520, 0, 975, 615);

    core::connectGuarded(cmdmonitrefresh, &QPushButton::clicked, this, &frmmonit::cmdmonitrefreshClick);
    core::connectGuarded(mnumonitexit, &QAction::triggered, this, &frmmonit::mnumonitexitClick);
}

frmmonit::~frmmonit()
{
    closeDatabases();
}

void frmmonit::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    core::runGuarded([this] { activate(); });
}

void frmmonit::closeEvent(QCloseEvent* event)
{
    // A fill that yields while the window closes must not go on into a window that is going.
    closing_ = true;
    QMainWindow::closeEvent(event);
}

void frmmonit::activate()
{
    workspace_ = &db::Engine::instance().defaultWorkspace();
    maindb_ = workspace_->openDatabase(core::globals().dsn, false, true);
    answersdb_ = workspace_->openDatabase(core::globals().dsn1, false, true);
    flxmonit->setRedraw(false);
    flxmonit->setCols(9);
    const std::array<int, 9>& widths = monitorColumnWidths();
    for (int c = 0; c < 9; ++c)
        flxmonit->setColWidth(c, widths[static_cast<size_t>(c)]);
    flxmonit->setRedraw(true);
    flxfill();
}

void frmmonit::flxfill()
{
    if (filling_ || !maindb_ || !answersdb_)
        return;
    // While the fill yields, neither a second fill nor the exit may start: the one would write
    // over the rows of this one, the other would close the databases under it.
    filling_ = true;
    cmdmonitrefresh->setEnabled(false);
    mnumonitexit->setEnabled(false);
    // The window may be gone when the fill ends (closed while it yielded): then nothing is put back.
    const QPointer<frmmonit> self(this);
    {
        const auto restore = qScopeGuard([&self] {
            if (!self)
                return;
            self->filling_ = false;
            self->cmdmonitrefresh->setEnabled(true);
            self->mnumonitexit->setEnabled(true);
        });
        const ui::Busy hourglass(*this);
        const std::vector<MonitorAttempt> attempts = readMonitorAttempts(*maindb_);
        flxmonit->clear();
        const QStringList& headers = monitorHeaders();
        for (int c = 0; c < 9; ++c)
            flxmonit->setTextMatrix(0, c, headers[c]);
        ui::widenColumnsToFit(*flxmonit, 0);
        flxmonit->setRows(int(attempts.size()) + 1);
        for (size_t i = 0; i < attempts.size(); ++i) {
            const MonitorCounts counts = readMonitorCounts(*answersdb_, attempts[i].oprosid);
            const std::array<QString, 9> cells = monitorRow(int(i) + 1, attempts[i], counts.right, counts.answers);
            for (int c = 0; c < 9; ++c)
                flxmonit->setTextMatrix(int(i) + 1, c, cells[static_cast<size_t>(c)]);
            ui::widenColumnsToFit(*flxmonit, int(i) + 1); // a long workstation or family name
            QCoreApplication::processEvents();
            if (!self || closing_)
                break;
        }
    }
}

void frmmonit::cmdmonitrefreshClick()
{
    flxfill();
}

void frmmonit::closeDatabases()
{
    if (answersdb_)
        answersdb_->close();
    answersdb_.reset();
    if (maindb_)
        maindb_->close();
    maindb_.reset();
}

void frmmonit::mnumonitexitClick()
{
    if (filling_)
        return;
    closeDatabases();
    // Later windows take the default workspace anew, with the settings the connection set-up gave.
    if (workspace_)
        workspace_->close();
    workspace_ = nullptr;
    core::switchwindow(core::WindowId::frmmenu);
}

} // namespace results
