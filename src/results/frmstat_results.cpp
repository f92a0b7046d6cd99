// The statistics window's results frame: the computation behind "Статистика", the statistics grid
// and the question view beside it.

#include "results/frmstat.h"

#include "platform/ui/busy.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/prompt.h"
#include "platform/ui/twips.h"
#include "results/statisticsview.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace results
{

namespace
{

// A label of the view keeps its width and takes the height its text needs, as the design's
// self-sizing, word-wrapping labels do.
void fitHeight(QLabel* label)
{
    const int width = label->width();
    label->resize(width, qMax(label->heightForWidth(width), label->fontMetrics().height()));
}

} // namespace

void frmstat::cmdstatbeginClick()
{
    // A database that did not open was reported when the window opened; there is nothing to count.
    if (!maindb_ || !answersdb_)
        return;
    StatisticsOutcome out;
    {
        const ui::Busy busy;
        out = computeStatistics(*maindb_, *answersdb_, statscenid_, statopros_.ids(), &ui::Busy::yield);
    }
    if (out.kind == StatisticsOutcome::Kind::noQuestions)
        return;
    if (out.kind == StatisticsOutcome::Kind::noAnswers) {
        ui::prompt().message(noAnswersMessage, ui::Buttons::Ok);
        return;
    }
    frastatres->show();
    frastatres->raise();
    statrec_ = out.records;
    fillStatGrid();
    statrow_ = 1;
    statvopros();
}

void frmstat::fillStatGrid()
{
    flxstat->setCols(2);
    flxstat->setRows(2);
    flxstat->setCols(5);
    flxstat->setRows(statcount() + 1);
    flxstat->clear();
    flxstat->setRedraw(false);
    const QStringList& headers = statHeaders();
    for (int c = 0; c < 5; ++c)
        flxstat->setTextMatrix(0, c, headers[c]);
    const std::array<int, 5>& widths = statColumnWidths();
    for (int c = 0; c < 5; ++c)
        flxstat->setColWidth(c, widths[static_cast<size_t>(c)]);
    ui::widenColumnsToFit(*flxstat, 0);
    for (int r = 1; r <= statcount(); ++r) {
        const std::array<QString, 5> cells = statRow(r, statrec_[static_cast<size_t>(r - 1)]);
        for (int c = 0; c < 5; ++c)
            flxstat->setTextMatrix(r, c, cells[static_cast<size_t>(c)]);
        ui::widenColumnsToFit(*flxstat, r); // a long question number or a large count
    }
    flxstat->setRedraw(true);
    fitViewBesideGrid();
}

// Widened columns would run the grid's last column under a scroll bar; the grid grows to show
// them all, and the question view beside it moves right by as much, keeping its right edge.
void frmstat::fitViewBesideGrid()
{
    int columns = 0;
    for (int c = 0; c < flxstat->cols(); ++c)
        columns += flxstat->columnWidth(c);
    const bool tall = flxstat->verticalHeader()->length() + 2 * flxstat->frameWidth() > flxstat->height();
    const int needed = columns + 2 * flxstat->frameWidth() +
                       (tall ? flxstat->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, flxstat) : 0);
    const QRect design = ui::fromTwips(120, 240, 2775, 5535);
    flxstat->resize(qMax(design.width(), needed), design.height());
    const int shift = qMax(0, flxstat->geometry().right() + 1 + ui::twipsToPixels(105) - ui::twipsToPixels(3000));
    auto place = [shift](QWidget* w, int left, int width) {
        w->setGeometry(ui::twipsToPixels(left) + shift, w->y(), ui::twipsToPixels(width) - shift, w->height());
    };
    place(lblstatvopros, 3000, 6495);
    if (lblstatalotvet->x() < ui::twipsToPixels(3000) + shift)
        lblstatalotvet->move(ui::twipsToPixels(3000) + shift, lblstatalotvet->y());
    place(lblstatotvet, 3120, 3135);
    cmdstatresexit->move(ui::twipsToPixels(3120) + shift, cmdstatresexit->y());
}

void frmstat::flxstatClick()
{
    // A click on the header row leaves the grid's current row where it was.
    const int row = flxstat->row();
    if (row < 1 || row > statcount())
        return;
    statrow_ = row;
    statvopros();
}

void frmstat::statvopros()
{
    const qint32 number = flxstat->textMatrix(statrow_, 1).toInt();
    const StatQuestionView view = statQuestionView(*maindb_, statscenid_, number);

    const int questionWidth = lblstatvopros->width();
    switch (view.lists) {
    case StatQuestionView::Lists::choices:
        lblstatalotvet->resize(questionWidth, lblstatalotvet->height());
        lblstatalotvet->show();
        lblstatsootvet->hide();
        break;
    case StatQuestionView::Lists::none:
        lblstatalotvet->hide();
        lblstatsootvet->hide();
        break;
    case StatQuestionView::Lists::matching:
        lblstatalotvet->resize(questionWidth / 2 - ui::twipsToPixels(600), lblstatalotvet->height());
        lblstatalotvet->show();
        lblstatsootvet->setText(view.sootvet);
        lblstatsootvet->show();
        break;
    case StatQuestionView::Lists::unchanged:
        break;
    }
    lblstatalotvet->setText(view.alotvet);
    lblstatvopros->setText(view.vopros);
    lblstatotvet->setText(view.otvet);
    fitHeight(lblstatvopros);
    fitHeight(lblstatalotvet);
    fitHeight(lblstatsootvet);
    fitHeight(lblstatotvet);
    const int listTop = lblstatvopros->y() + lblstatvopros->height() + ui::twipsToPixels(100);
    lblstatalotvet->move(lblstatalotvet->x(), listTop);
    lblstatsootvet->move(lblstatsootvet->x(), listTop);
    keepRightAnswerBelowLists();
}

// The right answer and "Другая статистика" keep their places while the lists end above them; a
// long question or list, or a right answer that wraps, pushes them down instead of writing over
// one another, and the frame grows to hold them.
void frmstat::keepRightAnswerBelowLists()
{
    int listsBottom = 0;
    for (QLabel* list : {lblstatalotvet, lblstatsootvet})
        if (!list->isHidden())
            listsBottom = qMax(listsBottom, list->geometry().bottom() + 1 + ui::twipsToPixels(100));
    lblstatotvet->move(lblstatotvet->x(), qMax(ui::twipsToPixels(5160), listsBottom));
    const int exitTop = qMax(ui::twipsToPixels(5400), lblstatotvet->geometry().bottom() + 1 + ui::twipsToPixels(45));
    cmdstatresexit->move(cmdstatresexit->x(), exitTop);
    const int frameHeight =
        qMax(ui::twipsToPixels(6135), cmdstatresexit->geometry().bottom() + 1 + ui::twipsToPixels(360));
    frastatres->resize(frastatres->width(), frameHeight);
}

void frmstat::cmdstatresexitClick()
{
    frastatres->hide();
}

int frmstat::statGridRows() const
{
    return flxstat->rows();
}

int frmstat::statGridCols() const
{
    return flxstat->cols();
}

QString frmstat::statCell(int row, int column) const
{
    if (row < 0 || row >= flxstat->rows() || column < 0 || column >= flxstat->cols())
        return {};
    return flxstat->textMatrix(row, column);
}

} // namespace results
