/*
 * Shows a grid whose leading rows and columns stay in place while the rest scrolls, on top of
 * QTableView. The model holds texts, colours and cell alignments; the grid itself holds the
 * current cell (row_, col_), the other end of the selection (rowSel_, colSel_) and the sizes in
 * twips, and showSelection() copies the first two into Qt's selection model. Mouse and keys go
 * through userMoves(), which emits the signals; the setters change the same state silently. The
 * fixed bands are painted over the scrolled cells, and visualRect() and indexAt() place them where
 * they are painted.
 */
#include "platform/ui/flexgrid.h"

#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ui
{

namespace
{

// Fixed cells look like buttons and never show as selected; the others take the alignment rule
// of the grid when no cell or column alignment was set.
class FlexDelegate : public QStyledItemDelegate
{
  public:
    explicit FlexDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The base paint() fills its own copy of the option from the model again, but takes an
        // alignment from there only when the cell has one of its own. cellAlignment() puts that
        // one first too, so both agree.
        opt.displayAlignment = grid_->cellAlignment(index.row(), index.column());
        if (grid_->isFixed(index.row(), index.column())) {
            // With these flags left in, the base class would draw the highlight and focus frame
            // over the button look.
            opt.state &= ~QStyle::State_Selected;
            opt.state &= ~QStyle::State_HasFocus;
            const QVariant back = index.data(Qt::BackgroundRole);
            painter->fillRect(opt.rect, back.isValid() ? back.value<QBrush>() : opt.palette.button());
            opt.backgroundBrush = Qt::NoBrush;
            painter->save();
            painter->setPen(opt.palette.color(QPalette::Mid));
            painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
            painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
            painter->restore();
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

  private:
    FlexGrid* grid_;
};

// Tries the Russian form first and the C form next, so both "12,5" and "12.5" count as numbers;
// blank text does not.
bool readsAsNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    QLocale(QLocale::Russian).toDouble(t, &ok);
    if (!ok)
        t.toDouble(&ok);
    return ok;
}

QString outOfRange(const char* what, int value, int limit)
{
    return QStringLiteral("%1 %2 outside the grid of %3").arg(QLatin1String(what)).arg(value).arg(limit);
}

// Which of the first `count` sections of `header` (the fixed ones), hidden ones left out, lies
// under `pos` along it; -1 for none.
int fixedSectionAt(const QHeaderView* header, int count, int pos)
{
    for (int i = 0; i < count; ++i) {
        // sectionPosition() leaves the scroll offset out, which is what a band that does not
        // scroll needs.
        const int start = header->sectionPosition(i);
        if (!header->isSectionHidden(i) && pos >= start && pos < start + header->sectionSize(i))
            return i;
    }
    return -1;
}

} // namespace

// The cells behind the grid. Texts sit row by row in one vector; colours and alignments, which few
// cells have, in a map by cell. Rows from the source's first row on keep no texts in the vector:
// the source gives them, and a text set on one of their cells is kept in a map by cell. While the
// grid does not repaint, a change is only noted and the view hears of all of them at once when
// repainting comes back on.
class FlexGrid::Model : public QAbstractTableModel
{
  public:
    explicit Model(QObject* parent) : QAbstractTableModel(parent) {}

    // What a cell has beyond its text. An invalid colour or an absent alignment means "not set",
    // and an entry with nothing set is not kept in the map.
    struct Extras {
        QColor fore;
        QColor back;
        std::optional<Qt::Alignment> alignment;
        bool empty() const { return !fore.isValid() && !back.isValid() && !alignment; }
    };

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const QString t = text(index.row(), index.column());
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        case Qt::ForegroundRole:
        case Qt::BackgroundRole: {
            const Extras* e = extras(index.row(), index.column());
            const QColor c = !e ? QColor() : role == Qt::ForegroundRole ? e->fore : e->back;
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        case Qt::TextAlignmentRole: {
            const Extras* e = extras(index.row(), index.column());
            return e && e->alignment ? QVariant(int(*e->alignment)) : QVariant();
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Looks in the stored texts first, then among the texts set over the source, then asks the
    // source, anew on each call. With 4 columns, row 2, column 1 is element 2 * 4 + 1 = 9. Nothing
    // checks the range here: row and column must lie inside the grid.
    QString text(int row, int col) const
    {
        if (row < stored_)
            return texts_[size_t(row) * size_t(cols_) + size_t(col)];
        const auto it = overrides_.constFind(key(row, col));
        if (it != overrides_.cend())
            return *it;
        return source_ ? source_(row, col) : QString();
    }

    void setText(int row, int col, const QString& text)
    {
        if (row < stored_) {
            QString& t = texts_[size_t(row) * size_t(cols_) + size_t(col)];
            if (t == text)
                return;
            t = text;
        } else {
            // Compared with what the cell shows now, so writing the source's own text back stores
            // nothing. An empty text over a non-empty one from the source is stored, and hides it.
            if (this->text(row, col) == text)
                return;
            overrides_.insert(key(row, col), text);
        }
        changed(row, col);
    }

    void setSource(int firstRow, CellSource source)
    {
        // Only the rows above the source keep stored texts: with 5 columns and firstRow 1, five
        // strings remain. If an earlier source began higher up, the rows gained here start empty.
        // Colours and alignments stay.
        texts_.resize(size_t(firstRow) * size_t(cols_));
        texts_.shrink_to_fit();
        stored_ = firstRow;
        sourced_ = true;
        source_ = std::move(source);
        overrides_.clear();
        allChanged();
    }

    // The pointer leads into the map and holds only until the next change to it; nullptr means the
    // cell has no extras.
    const Extras* extras(int row, int col) const
    {
        const auto it = extras_.constFind(key(row, col));
        return it == extras_.cend() ? nullptr : &*it;
    }

    template <typename Change> void changeExtras(int row, int col, Change change)
    {
        const quint64 k = key(row, col);
        // The change works on a copy, which is then stored or, with nothing left set, removed, so
        // the map holds only cells that have something.
        Extras e = extras_.value(k);
        change(e);
        if (e.empty())
            extras_.remove(k);
        else
            extras_.insert(k, e);
        changed(row, col);
    }

    // The rows a source gave stay without stored texts, now all empty.
    void clearCells()
    {
        // Emptied in place: the vector must keep stored_ * cols_ elements, as text() computes
        // positions from them.
        for (QString& t : texts_)
            t.clear();
        extras_.clear();
        overrides_.clear();
        source_ = nullptr;
        allChanged();
        // The view has just been told of the whole grid, so changes noted earlier need no second
        // report.
        pending_ = false;
    }

    void setRows(int n)
    {
        if (n == rows_)
            return;
        // Colours and set texts of removed rows go too; otherwise they would come back on new rows
        // with the same numbers.
        dropExtras([n](int r, int) { return r >= n; });
        for (auto it = overrides_.begin(); it != overrides_.end();)
            it = int(it.key() >> 32) >= n ? overrides_.erase(it) : std::next(it);
        // No sourced row is left, so the source ends here. With a source from row 2, setRows(2)
        // and then setRows(5) give three empty stored rows, not rows from the source.
        if (sourced_ && n <= stored_) {
            sourced_ = false;
            source_ = nullptr;
        }
        // While a source stands, the stored part keeps its size, and rows added at the end are
        // answered by the source.
        const int stored = sourced_ ? stored_ : n;
        if (n > rows_) {
            // Qt requires the row count to change between the begin and end calls, as the view
            // adjusts its headers and selection around them.
            beginInsertRows({}, rows_, n - 1);
            texts_.resize(size_t(stored) * size_t(cols_));
            stored_ = stored;
            rows_ = n;
            endInsertRows();
        } else {
            beginRemoveRows({}, n, rows_ - 1);
            texts_.resize(size_t(stored) * size_t(cols_));
            texts_.shrink_to_fit();
            stored_ = stored;
            rows_ = n;
            endRemoveRows();
        }
    }

    void setCols(int n)
    {
        if (n == cols_)
            return;
        dropExtras([n](int, int c) { return c >= n; });
        for (auto it = overrides_.begin(); it != overrides_.end();)
            it = int(it.key() & 0xffffffffu) >= n ? overrides_.erase(it) : std::next(it);
        // The column count is the stride of the vector, so a new one moves the texts of every row
        // but the first: going from 2 to 3 columns, cell (1, 0) moves from element 2 to 3. Rows,
        // by contrast, are added or cut at the end.
        std::vector<QString> texts(size_t(stored_) * size_t(n));
        const int keep = qMin(n, cols_);
        for (int r = 0; r < stored_; ++r)
            for (int c = 0; c < keep; ++c)
                texts[size_t(r) * size_t(n) + size_t(c)] = std::move(texts_[size_t(r) * size_t(cols_) + size_t(c)]);
        if (n > cols_) {
            beginInsertColumns({}, cols_, n - 1);
            texts_ = std::move(texts);
            cols_ = n;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, n, cols_ - 1);
            texts_ = std::move(texts);
            cols_ = n;
            endRemoveColumns();
        }
    }

    // Whether each change is told to the view at once.
    void setLive(bool on)
    {
        // Changes noted while this was off become one report for the whole grid, however many
        // cells they touched.
        live_ = on;
        if (on && pending_) {
            pending_ = false;
            allChanged();
        }
    }

  private:
    // Row in the upper 32 bits, column in the lower: (1, 2) gives 4294967298. The casts back to
    // int elsewhere in the class undo exactly this layout.
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

    template <typename Drop> void dropExtras(Drop drop)
    {
        for (auto it = extras_.begin(); it != extras_.end();)
            it = drop(int(it.key() >> 32), int(it.key() & 0xffffffffu)) ? extras_.erase(it) : std::next(it);
    }

    void changed(int row, int col)
    {
        if (live_) {
            const QModelIndex i = index(row, col);
            emit dataChanged(i, i);
        } else {
            pending_ = true;
        }
    }

    void allChanged()
    {
        // An empty grid has no corner cells to name, so nothing is emitted.
        if (rows_ > 0 && cols_ > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    }

    int rows_ = 0;
    int cols_ = 0;
    int stored_ = 0; // rows with their texts in texts_: all of them unless a source gives the rest
    // Stays true after clearCells(), when source_ is already null: the rows from stored_ on still
    // have no place in texts_.
    bool sourced_ = false;
    std::vector<QString> texts_;
    CellSource source_;
    // Texts set on rows from stored_ on; rows above keep theirs in texts_.
    QHash<quint64, QString> overrides_;
    QHash<quint64, Extras> extras_;
    bool live_ = true;
    bool pending_ = false;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new Model(this))
{
    // The grid starts at two by two. The sizes are set before setModel(), so the view meets a
    // filled model; the widths and heights follow once its headers have sections.
    model_->setRows(2);
    model_->setCols(2);
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Otherwise the style's minimum would widen columns that are set narrower than it.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // New rows take the default height from the header itself: a fill of a million rows sets no
    // height row by row.
    verticalHeader()->setDefaultSectionSize(twipsToPixels(defaultRowHeight));
    // By pixels, so that the cells that scroll under the fixed bands come out of them by exactly
    // the part that was covered.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qualified because this class has a setSelectionMode() of its own, with its own enum, which
    // would hide the base one.
    QTableView::setSelectionMode(QAbstractItemView::MultiSelection);
    setItemDelegate(new FlexDelegate(this));
    setWordWrap(false);
    for (int c = 0; c < cols(); ++c)
        applyColWidth(c);
    for (int r = 0; r < rows(); ++r)
        setRowHeight(r, rowHeight(r));
    showSelection();
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= rows())
        throw std::out_of_range(outOfRange("row", row, rows()).toStdString());
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= cols())
        throw std::out_of_range(outOfRange("column", col, cols()).toStdString());
}

void FlexGrid::checkCell(int row, int col) const
{
    checkRow(row);
    checkCol(col);
}

int FlexGrid::rows() const
{
    return model_->rowCount();
}

int FlexGrid::cols() const
{
    return model_->columnCount();
}

void FlexGrid::setRows(int n)
{
    if (n < 0)
        throw std::out_of_range(outOfRange("row count", n, 0).toStdString());
    // The model goes first: clampState() reads the new row count from it.
    model_->setRows(n);
    // Heights of removed rows are forgotten, so a row added later under the same number reports
    // the default height.
    for (auto it = rowHeights_.begin(); it != rowHeights_.end();)
        it = it.key() >= n ? rowHeights_.erase(it) : std::next(it);
    clampState();
}

void FlexGrid::setCols(int n)
{
    if (n < 0)
        throw std::out_of_range(outOfRange("column count", n, 0).toStdString());
    const int before = cols();
    model_->setCols(n);
    for (auto it = colWidths_.begin(); it != colWidths_.end();)
        it = it.key() >= n ? colWidths_.erase(it) : std::next(it);
    for (auto it = colAlignments_.begin(); it != colAlignments_.end();)
        it = it.key() >= n ? colAlignments_.erase(it) : std::next(it);
    // Only the added columns need a width; the remaining ones keep theirs in the header. When
    // columns were removed the loop does not run.
    for (int c = before; c < n; ++c)
        applyColWidth(c);
    clampState();
}

void FlexGrid::setFixedRows(int n)
{
    // All rows may be fixed; showSelection() and keyPressEvent() then take row 0 as the first one.
    if (n < 0 || n > rows())
        throw std::out_of_range(outOfRange("fixed rows", n, rows()).toStdString());
    fixedRows_ = n;
    viewport()->update();
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > cols())
        throw std::out_of_range(outOfRange("fixed columns", n, cols()).toStdString());
    fixedCols_ = n;
    viewport()->update();
}

// Pulls positions back inside after the grid changed size: with 10 rows cut to 3, a current row of
// 7 becomes 2. In a grid without rows or columns the positions rest at 0, where no cell exists, so
// text() throws there.
void FlexGrid::clampState()
{
    fixedRows_ = qMin(fixedRows_, rows());
    fixedCols_ = qMin(fixedCols_, cols());
    const int lastRow = qMax(0, rows() - 1);
    const int lastCol = qMax(0, cols() - 1);
    row_ = qBound(0, row_, lastRow);
    col_ = qBound(0, col_, lastCol);
    rowSel_ = qBound(0, rowSel_, lastRow);
    colSel_ = qBound(0, colSel_, lastCol);
    showSelection();
}

QString FlexGrid::textMatrix(int row, int col) const
{
    checkCell(row, col);
    return model_->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    model_->setText(row, col, text);
}

QString FlexGrid::text() const
{
    return textMatrix(row_, col_);
}

void FlexGrid::setText(const QString& text)
{
    setTextMatrix(row_, col_, text);
}

// Texts, cell colours, cell alignments and the source go; sizes, fixed counts, column alignments
// and the current cell stay.
void FlexGrid::clear()
{
    model_->clearCells();
    showSelection();
}

void FlexGrid::setCellSource(int firstRow, CellSource source)
{
    // firstRow may equal rows(): no present row is the source's then, but rows added later are.
    if (firstRow < 0 || firstRow > rows())
        throw std::out_of_range(outOfRange("first row of the source", firstRow, rows()).toStdString());
    model_->setSource(firstRow, std::move(source));
}

// Moving the current cell from the program collapses the selection onto it, in both directions,
// and emits no signal.
void FlexGrid::setRow(int row)
{
    checkRow(row);
    row_ = rowSel_ = row;
    colSel_ = col_;
    showSelection();
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    col_ = colSel_ = col;
    rowSel_ = row_;
    showSelection();
}

// Moves only the far end of the selection; the current cell stays as its anchor.
void FlexGrid::setRowSel(int row)
{
    checkRow(row);
    rowSel_ = row;
    showSelection();
}

void FlexGrid::setColSel(int col)
{
    checkCol(col);
    colSel_ = col;
    showSelection();
}

void FlexGrid::setSelectionMode(SelectionMode mode)
{
    selectionMode_ = mode;
    showSelection();
}

// Carries the grid's own selection over to Qt's selection model. The grid's numbers are the master
// copy, so whatever changes them has to call this.
void FlexGrid::showSelection()
{
    QItemSelectionModel* sm = selectionModel();
    if (!sm)
        return;
    if (rows() == 0 || cols() == 0) {
        sm->clearSelection();
        return;
    }
    int top = selTopRow(), bottom = selBottomRow(), left = selLeftCol(), right = selRightCol();
    if (selectionMode_ == SelectionMode::ByRow) {
        // A whole-row selection leaves the fixed columns out: with 5 columns, 1 of them fixed, it
        // covers columns 1 to 4. If every column is fixed it starts at 0.
        left = fixedCols_ < cols() ? fixedCols_ : 0;
        right = cols() - 1;
    } else if (selectionMode_ == SelectionMode::ByColumn) {
        top = fixedRows_ < rows() ? fixedRows_ : 0;
        bottom = rows() - 1;
    }
    QItemSelection selection(model()->index(top, left), model()->index(bottom, right));
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate keeps the selection made just above; the current cell is only marked.
    sm->setCurrentIndex(model()->index(row_, col_), QItemSelectionModel::NoUpdate);
}

int FlexGrid::colWidth(int col) const
{
    checkCol(col);
    return colWidths_.value(col, defaultColWidth);
}

// The width is kept in twips, so colWidth() returns what was set, free of pixel rounding. Zero or
// less is kept as 0 and hides the column.
void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    colWidths_[col] = qMax(0, twips);
    applyColWidth(col);
}

void FlexGrid::applyColWidth(int col)
{
    const int twips = colWidths_.value(col, defaultColWidth);
    setColumnHidden(col, twips == 0);
    if (twips > 0)
        setColumnWidth(col, twipsToPixels(twips));
}

int FlexGrid::rowHeight(int row) const
{
    return rowHeights_.value(row, defaultRowHeight);
}

// A height of 0 hides the row, and a positive one shows it again. The base method has the same
// name but takes pixels, hence the qualified call.
void FlexGrid::setRowHeight(int row, int twips)
{
    checkRow(row);
    rowHeights_[row] = qMax(0, twips);
    setRowHidden(row, twips == 0);
    if (twips > 0)
        QTableView::setRowHeight(row, twipsToPixels(twips));
}

QColor FlexGrid::cellForeColor(int row, int col) const
{
    checkCell(row, col);
    const Model::Extras* e = model_->extras(row, col);
    return e ? e->fore : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color)
{
    checkCell(row, col);
    // An invalid colour takes the setting back, and the cell's entry goes once nothing else is set
    // in it.
    model_->changeExtras(row, col, [&](Model::Extras& e) { e.fore = color; });
}

QColor FlexGrid::cellBackColor(int row, int col) const
{
    checkCell(row, col);
    const Model::Extras* e = model_->extras(row, col);
    return e ? e->back : QColor();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color)
{
    checkCell(row, col);
    model_->changeExtras(row, col, [&](Model::Extras& e) { e.back = color; });
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    checkCol(col);
    colAlignments_[col] = alignment;
    // Column alignments live outside the model, so no dataChanged tells the view; the repaint is
    // asked for here.
    viewport()->update();
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    checkCell(row, col);
    model_->changeExtras(row, col, [&](Model::Extras& e) { e.alignment = alignment; });
}

// The cell's own alignment wins, then the column's, then the text decides: "12,5" goes right,
// "abc" left. The delegate calls this for each cell it paints, so it has to stay cheap.
Qt::Alignment FlexGrid::cellAlignment(int row, int col) const
{
    checkCell(row, col);
    const Model::Extras* e = model_->extras(row, col);
    if (e && e->alignment)
        return *e->alignment;
    if (colAlignments_.contains(col))
        return colAlignments_.value(col);
    const bool number = readsAsNumber(model_->text(row, col));
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Switching on lets the model report the pending changes as one and then allows painting again.
// Each setRedraw(false) needs its setRedraw(true), or the grid stays unpainted.
void FlexGrid::setRedraw(bool on)
{
    redraw_ = on;
    model_->setLive(on);
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// Applies a move by the user; callers pass a cell inside the grid. With extend only the far end
// moves, so rowColChange stays silent and selChange alone may come. A drag that stays within one
// cell emits neither signal.
void FlexGrid::userMoves(int row, int col, bool extend)
{
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    if (extend) {
        rowSel_ = row;
        colSel_ = col;
    } else {
        row_ = rowSel_ = row;
        col_ = colSel_ = col;
    }
    // Done before the signals, so slots find the new position and selection in place.
    showSelection();
    if (row_ != oldRow || col_ != oldCol)
        emit rowColChange();
    if (row_ != oldRow || col_ != oldCol || rowSel_ != oldRowSel || colSel_ != oldColSel)
        emit selChange();
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Cleared before any early return: a press beside the cells or with another button must not
    // let a later release count as a click.
    pressOnFixed_ = false;
    dragging_ = false;
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // A fixed cell reports itself at once and leaves the current cell and the selection alone;
    // click() still follows on release.
    if (isFixed(index.row(), index.column())) {
        pressOnFixed_ = true;
        emit fixedCellClick(index.row(), index.column());
        return;
    }
    userMoves(index.row(), index.column(), event->modifiers() & Qt::ShiftModifier);
    dragging_ = true;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // Over a fixed band or outside the cells the selection keeps its last extent.
    if (index.isValid() && !isFixed(index.row(), index.column()))
        userMoves(index.row(), index.column(), true);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPress = dragging_ || pressOnFixed_;
    // The flags are cleared before click() goes out, so a slot that lets events through finds no
    // drag going on.
    dragging_ = false;
    pressOnFixed_ = false;
    if (wasPress)
        emit click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is a click followed by a press; it raises no second kind of event here.
    mousePressEvent(event);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    if (rows() == 0 || cols() == 0)
        return QTableView::keyPressEvent(event);
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // With Shift the far end of the selection moves, otherwise the current cell, so each starts
    // from its own position.
    int r = extend ? rowSel_ : row_;
    int c = extend ? colSel_ : col_;
    // The keys stop at the first scrolling cell and do not enter the fixed bands, unless the whole
    // grid is fixed.
    const int firstRow = fixedRows_ < rows() ? fixedRows_ : 0;
    const int firstCol = fixedCols_ < cols() ? fixedCols_ : 0;
    switch (event->key()) {
    case Qt::Key_Up:
        r = qMax(firstRow, r - 1);
        break;
    case Qt::Key_Down:
        r = qMin(rows() - 1, r + 1);
        break;
    case Qt::Key_Left:
        c = qMax(firstCol, c - 1);
        break;
    case Qt::Key_Right:
        c = qMin(cols() - 1, c + 1);
        break;
    case Qt::Key_Home:
        c = firstCol;
        break;
    case Qt::Key_End:
        c = cols() - 1;
        break;
    default:
        return QTableView::keyPressEvent(event);
    }
    userMoves(r, c, extend);
    // A slot called from userMoves() may have shrunk the grid; the index is then invalid and
    // scrollTo() does nothing.
    scrollTo(model()->index(r, c));
}

// Height of the fixed band in pixels; hidden rows add 0.
int FlexGrid::fixedHeight() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r)
        h += verticalHeader()->sectionSize(r);
    return h;
}

int FlexGrid::fixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += horizontalHeader()->sectionSize(c);
    return w;
}

int FlexGrid::fixedRowAt(int y) const
{
    return fixedSectionAt(verticalHeader(), fixedRows_, y);
}

int FlexGrid::fixedColAt(int x) const
{
    return fixedSectionAt(horizontalHeader(), fixedCols_, x);
}

QRect FlexGrid::visualRect(const QModelIndex& index) const
{
    QRect rect = QTableView::visualRect(index);
    if (!index.isValid())
        return rect;
    // The base class places the cell as scrolled; a fixed one is put back to its unscrolled place.
    // A fixed row at position 20 in a view scrolled down by 50 comes from the base at -30 and is
    // returned at 20. Rows and columns are treated apart, since a cell may be fixed in one
    // direction only.
    if (index.row() < fixedRows_)
        rect.moveTop(verticalHeader()->sectionPosition(index.row()));
    if (index.column() < fixedCols_)
        rect.moveLeft(horizontalHeader()->sectionPosition(index.column()));
    return rect;
}

QModelIndex FlexGrid::indexAt(const QPoint& point) const
{
    // Inside a band the fixed section painted there is meant, not the scrolled one hidden beneath
    // it; beyond it the scrolled position counts.
    const int row = point.y() < fixedHeight() ? fixedRowAt(point.y()) : rowAt(point.y());
    const int col = point.x() < fixedWidth() ? fixedColAt(point.x()) : columnAt(point.x());
    if (row < 0 || col < 0)
        return {};
    return model()->index(row, col);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || (index.row() < fixedRows_ && index.column() < fixedCols_))
        return;
    // The base class takes the whole viewport as free and may leave the cell under a band.
    QTableView::scrollTo(index, hint);
    // A cell that came to lie under a fixed band is brought out below it or right of it.
    const QRect rect = QTableView::visualRect(index);
    // With a band 40 pixels high and the cell's top at 10, the bar goes back by 30 and the cell
    // comes to lie right below the band. This relies on scrolling by pixels.
    if (index.row() >= fixedRows_ && rect.top() < fixedHeight())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (fixedHeight() - rect.top()));
    if (index.column() >= fixedCols_ && rect.left() < fixedWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fixedWidth() - rect.left()));
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Scrolling moved the painted bands with the rest; they are painted again in place.
    if (fixedRows_ > 0 || fixedCols_ > 0)
        viewport()->update();
}

// Paints the cells of both ranges, ends included, at their fixed places. Without fixed rows or
// columns the last index is -1, and the method returns before opening a painter.
void FlexGrid::paintFixedCells(int firstRow, int lastRow, int firstCol, int lastCol, const QRect& clip)
{
    if (clip.isEmpty() || firstRow > lastRow || firstCol > lastCol)
        return;
    QPainter painter(viewport());
    // Keeps a cell scrolled halfway under the corner from painting into it.
    painter.setClipRect(clip);
    // The gap right of and below each cell is the grid's line.
    const QColor line(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, this)));
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gap = showGrid() ? 1 : 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        if (isRowHidden(r))
            continue;
        for (int c = firstCol; c <= lastCol; ++c) {
            if (isColumnHidden(c))
                continue;
            const QModelIndex index = model()->index(r, c);
            QRect rect = visualRect(index);
            if (!rect.intersects(clip))
                continue;
            // The whole section is filled with the line colour and the cell painted one pixel
            // smaller, which leaves the line: a section of 60 by 20 holds a cell of 59 by 19.
            // Without a shown grid the gap is 0.
            rect.setSize(QSize(columnWidth(c), verticalHeader()->sectionSize(r)));
            painter.fillRect(rect, line);
            rect.setSize(rect.size() - QSize(gap, gap));
            option.rect = rect;
            option.state = QStyle::State_Enabled;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
}

void FlexGrid::paintEvent(QPaintEvent* event)
{
    // The base class paints all cells as scrolled, including those under the bands; what follows
    // covers them, so it has to come second.
    QTableView::paintEvent(event);
    if (rows() == 0 || cols() == 0)
        return;
    // Bands larger than the viewport are cut to it, so the rectangles below get no negative size.
    const int height = qMin(fixedHeight(), viewport()->height());
    const int width = qMin(fixedWidth(), viewport()->width());
    const QRect all = viewport()->rect();
    // The scrolling cells in view beside the bands.
    const int firstRow = qMax(fixedRows_, rowAt(height));
    // rowAt() gives -1 when the rows end above the lower edge of the viewport; the last row is
    // then the limit.
    const int lastRow = rowAt(all.bottom()) < 0 ? rows() - 1 : rowAt(all.bottom());
    const int firstCol = qMax(fixedCols_, columnAt(width));
    const int lastCol = columnAt(all.right()) < 0 ? cols() - 1 : columnAt(all.right());
    // Fixed rows over the scrolling columns, fixed columns over the scrolling rows, then the
    // corner where both meet.
    paintFixedCells(0, fixedRows_ - 1, firstCol, lastCol, QRect(width, 0, all.width() - width, height));
    paintFixedCells(firstRow, lastRow, 0, fixedCols_ - 1, QRect(0, height, width, all.height() - height));
    paintFixedCells(0, fixedRows_ - 1, 0, fixedCols_ - 1, QRect(0, 0, width, height));
}

} // namespace ui
