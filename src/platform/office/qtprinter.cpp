/*
 * Draws the reports' twip coordinates through QPainter, either on the default printer or into a
 * pending PDF. Painting starts lazily: drawing, a new page and finish() all go through begin(), so
 * the font and orientation chosen before the first mark apply to the first page. Failures are
 * remembered in failed_ while drawing goes on, and reach the caller only in the Delivery from
 * finish().
 */
#include "platform/office/office.h"
#include "platform/ui/fonts.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace office
{

namespace
{

// Twips are the reports' units: 1440 to the inch. The painter is scaled to them whatever
// resolution the printer settles on, and the font is sized in them.
constexpr double twipsPerInch = 1440.0;

class QtPrinter : public Printer
{
  public:
    QtPrinter(const QString& title, bool toPdf) : printer_(QPrinter::HighResolution), title_(title)
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // A default printer without a name counts as no printer, and the job becomes a PDF.
        pdf_ = toPdf || info.isNull() || info.printerName().isEmpty();
        if (pdf_) {
            pending_ = std::make_unique<PendingDocument>(title, QStringLiteral("pdf"));
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(pending_->temporaryPath());
            printer_.setPageSize(QPageSize(QPageSize::A4));
            // 6.35 mm is a quarter inch, or 360 twips.
            printer_.setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        } else {
            printer_.setPrinterName(info.printerName());
        }
        printer_.setDocName(title);
        printer_.setFullPage(false);
        setFontName(QStringLiteral("Courier New Cyr"));
        fontChanged();
    }

    ~QtPrinter() override
    {
        // Members are destroyed in reverse order, so pending_ would go before painter_; ending
        // here stops painting while the output's owner still exists.
        if (painter_.isActive())
            painter_.end();
    }

  protected:
    int measure(QStringView text) const override { return QFontMetrics(font_).horizontalAdvance(text.toString()); }

    int fontLineHeight() const override { return QFontMetrics(font_).height(); }

    QSize pageSize() const override
    {
        // Works on a copy of the page layout, so asking for the size changes nothing in the
        // printer.
        QPageLayout layout = printer_.pageLayout();
        layout.setOrientation(orientation() == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QRectF inches = layout.paintRect(QPageLayout::Inch);
        return QSize(int(inches.width() * twipsPerInch), int(inches.height() * twipsPerInch));
    }

    void fontChanged() override
    {
        QString family = fontName();
        // The reports' usual font name, in any letter case, and an empty name both map to the
        // program's own Cyrillic monospace family.
        if (family.compare(QStringLiteral("Courier New Cyr"), Qt::CaseInsensitive) == 0 || family.isEmpty())
            family = ui::cyrillicMonospaceFamily();
        font_ = QFont(family);
        // One painter unit is a twip, so the pixel size is points times 20: 10 points give 200.
        // Sizing in pixels also keeps the metrics independent of the printer's resolution. The
        // minimum of 1 is there because Qt rejects a pixel size of zero.
        font_.setPixelSize(qMax(1, int(fontSize() * 20 + 0.5)));
        font_.setStyleHint(QFont::TypeWriter);
        if (painter_.isActive())
            painter_.setFont(font_);
    }

    void orientationChanged() override
    {
        // Takes effect with the next page once printing has begun.
        printer_.setPageOrientation(orientation() == Orientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    }

    void drawText(int x, int y, const QString& text) override
    {
        if (!begin())
            return;
        // The caller's y is the top of the text while QPainter wants the baseline, hence the
        // ascent.
        painter_.drawText(QPointF(x, y + QFontMetrics(font_).ascent()), text);
    }

    void drawBox(const QRect& box) override
    {
        if (!begin())
            return;
        // The size comes from the corners because QRect::width() counts both edges: from 100 to
        // 300 it would give 201, not 200.
        painter_.drawRect(QRectF(box.left(), box.top(), box.right() - box.left(), box.bottom() - box.top()));
    }

    void startPage() override
    {
        // If nothing was drawn yet, this opens the first page, which then stays blank before the
        // new one.
        if (!begin())
            return;
        if (!printer_.newPage())
            failed_ = true;
        scale();
    }

    Delivery finish() override
    {
        // Begins even when nothing was drawn, so an empty document still comes out as a page.
        const bool began = begin();
        // The painter must end before commit(), since the PDF is completed only then.
        if (painter_.isActive() && !painter_.end())
            failed_ = true;
        if (pdf_) {
            Delivery d = pending_->commit(began && !failed_ ? QString() : QStringLiteral("PDF не записан"));
            present(d);
            return d;
        }
        Delivery d;
        if (began && !failed_)
            d.kind = Delivery::Kind::Printed;
        else
            d.error = QStringLiteral("принтер не принял документ");
        present(d);
        return d;
    }

  private:
    bool begin()
    {
        if (painter_.isActive())
            return true;
        // A failed start is not tried again; later drawing calls do nothing and finish() reports
        // the error.
        if (failed_ || (pdf_ && !pending_->isValid()))
            return false;
        if (!painter_.begin(&printer_)) {
            failed_ = true;
            return false;
        }
        scale();
        return true;
    }

    void scale()
    {
        // Reset first, or the factor would multiply with the last one. At 1200 dots per inch it is
        // 1200 / 1440, about 0.833.
        painter_.resetTransform();
        const double f = printer_.resolution() / twipsPerInch;
        painter_.scale(f, f);
        painter_.setFont(font_);
        QPen pen(Qt::black);
        pen.setWidthF(8); // about a third of a point
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
    }

    QPrinter printer_;
    QPainter painter_;
    QFont font_;
    QString title_;
    bool pdf_ = false;
    bool failed_ = false;
    std::unique_ptr<PendingDocument> pending_;
};

} // namespace

std::unique_ptr<Printer> newQtPrinter(const QString& title, bool toPdf)
{
    return std::make_unique<QtPrinter>(title, toPdf);
}

} // namespace office
