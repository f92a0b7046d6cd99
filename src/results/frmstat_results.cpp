// The statistics window's results frame: the computation behind "Статистика", the statistics grid
// and the question view beside it.

#include "results/frmstat.h"

#include "platform/ui/flexgrid.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/prompt.h"
#include "platform/ui/twips.h"
#include "results/statisticsview.h"

#include <QGroupBox>
#include <QLabel>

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
    const StatisticsOutcome out = computeStatistics(*maindb_, *answersdb_, statscenid_, statopros_.ids());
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
    }
    flxstat->setRedraw(true);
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
