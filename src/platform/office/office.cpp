/*
 * Chooses which office the program uses and implements the two kinds. The real one saves a
 * document or workbook through a writer callback, then passes the resulting delivery to present.
 * The recording one keeps copies in memory and reports a delivery as if it had been saved and
 * opened. An empty slot in installed() means the real office, so swapping and restoring are both a
 * call to replaceOffice.
 */
#include "platform/office/office.h"

#include <cmath>

namespace office
{

namespace
{

class RealOffice : public Office
{
  public:
    std::unique_ptr<Printer> printer(const QString& title) override { return newQtPrinter(title); }

    Delivery deliver(const WordDocument& document, const QString& title) override
    {
        Delivery d = saveDocument(title, QStringLiteral("odt"),
                                  [&](const QString& path) { return writeOdt(document, path, title); });
        present(d);
        return d;
    }

    Delivery deliver(const Workbook& workbook, const QString& title) override
    {
        Delivery d = saveDocument(title, QStringLiteral("xlsx"),
                                  [&](const QString& path) { return writeXlsx(workbook, path, title); });
        present(d);
        return d;
    }
};

std::unique_ptr<Office>& installed()
{
    static std::unique_ptr<Office> o;
    return o;
}

} // namespace

Office& office()
{
    static RealOffice real;
    if (installed())
        return *installed();
    return real;
}

// Ownership passes both ways: the caller now holds the previous office, or null if the real one
// was in use. Dropping that result destroys the office, and references obtained from office() with
// it.
std::unique_ptr<Office> replaceOffice(std::unique_ptr<Office> o)
{
    std::unique_ptr<Office> previous = std::move(installed());
    installed() = std::move(o);
    return previous;
}

RecordingPrinter::RecordingPrinter(std::shared_ptr<Printout> record, QSize portraitArea)
    : record_(std::move(record)), portrait_(portraitArea)
{
    record_->pageOrientations.push_back(orientation());
}

int RecordingPrinter::measure(QStringView text) const
{
    // Rounding is per character, so widths add up exactly: at 8.3 points 99.6 becomes 100, and
    // five characters measure 500.
    return int(text.size()) * int(std::lround(fontSize() * 12));
}

int RecordingPrinter::fontLineHeight() const
{
    return int(std::lround(fontSize() * 20 * 1.1328));
}

QSize RecordingPrinter::pageSize() const
{
    // A4 less its margins is 11186 by 16118 twips, and landscape swaps them.
    return orientation() == Orientation::Portrait ? portrait_ : portrait_.transposed();
}

void RecordingPrinter::drawText(int x, int y, const QString& text)
{
    markPage();
    record_->texts.push_back(PrintedText{pageNumber(), x, y, text, fontName(), fontSize()});
}

void RecordingPrinter::drawBox(const QRect& box)
{
    markPage();
    record_->boxes.push_back(PrintedBox{pageNumber(), box});
}

// A page takes the orientation in force when its first mark is made, as a printer applies it.
void RecordingPrinter::markPage()
{
    if (!pageMarked_)
        record_->pageOrientations.back() = orientation();
    pageMarked_ = true;
}

// The orientation pushed here is provisional until the first mark, and stands if the page stays
// blank. The push keeps one entry per page, which markPage relies on when it overwrites the last.
void RecordingPrinter::startPage()
{
    record_->pages += 1;
    record_->pageOrientations.push_back(orientation());
    pageMarked_ = false;
}

Delivery RecordingPrinter::finish()
{
    record_->ended = true;
    Delivery d;
    d.kind = Delivery::Kind::Printed;
    return d;
}

std::unique_ptr<Printer> RecordingOffice::printer(const QString& title)
{
    // Shared with the printer, so the record stays readable after the printer is gone.
    auto record = std::make_shared<Printout>();
    record->title = title;
    printouts.push_back(record);
    return std::make_unique<RecordingPrinter>(record, area_);
}

Delivery RecordingOffice::deliver(const WordDocument& document, const QString& title)
{
    documents.emplace_back(title, document);
    Delivery d;
    d.kind = Delivery::Kind::Saved;
    d.path = title + QStringLiteral(".odt");
    d.opened = true;
    return d;
}

Delivery RecordingOffice::deliver(const Workbook& workbook, const QString& title)
{
    workbooks.emplace_back(title, workbook);
    Delivery d;
    d.kind = Delivery::Kind::Saved;
    d.path = title + QStringLiteral(".xlsx");
    d.opened = true;
    return d;
}

ScopedRecordingOffice::ScopedRecordingOffice()
{
    auto recording = std::make_unique<RecordingOffice>();
    // Taken before the move, which leaves the local pointer null.
    recording_ = recording.get();
    previous_ = replaceOffice(std::move(recording));
}

ScopedRecordingOffice::~ScopedRecordingOffice()
{
    // The discarded result is the office being replaced, normally this scope's recording, which
    // dies here. Nested scopes must therefore end in reverse order.
    replaceOffice(std::move(previous_));
}

} // namespace office
