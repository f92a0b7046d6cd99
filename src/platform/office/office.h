#pragma once

// Where printouts and copies go. The commands ask for a printer and hand over finished documents
// and workbooks here; the real office prints (or writes a PDF when the system has no printer) and
// writes .odt and .xlsx files into the documents folder, which the desktop then opens. Tests
// install the recording office, which keeps everything for them to read and opens nothing.

#include "platform/office/documents.h"
#include "platform/office/printer.h"
#include "platform/office/worddocument.h"
#include "platform/office/workbook.h"

#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

namespace office
{

class Office
{
  public:
    virtual ~Office() = default;
    // A new print job; the title names the PDF when there is no printer.
    virtual std::unique_ptr<Printer> printer(const QString& title) = 0;
    // The word processor: the document is shown to the user.
    virtual Delivery deliver(const WordDocument& document, const QString& title) = 0;
    // The spreadsheet: the workbook is shown to the user.
    virtual Delivery deliver(const Workbook& workbook, const QString& title) = 0;
};

// The office in use: the real one unless a test installed another.
Office& office();
std::unique_ptr<Office> replaceOffice(std::unique_ptr<Office> o); // nullptr: the real one

// --- The real backends, each also usable on its own ---

// Prints on the system's default printer without a dialog; with no printer installed, or when
// toPdf, it writes a PDF into the documents folder and presents it.
std::unique_ptr<Printer> newQtPrinter(const QString& title, bool toPdf = false);
// Writes the document as OpenDocument text into the given file, on A4 pages, with the title in its
// properties; an error text, empty on success.
QString writeOdt(const WordDocument& document, const QString& path, const QString& title = {});
// Writes the workbook as an .xlsx file, on A4 pages, with the title in its properties; an error
// text, empty on success.
QString writeXlsx(const Workbook& workbook, const QString& path, const QString& title = {});

// --- The recording office of tests ---

struct PrintedText {
    int page = 1;
    int x = 0;
    int y = 0;
    QString text;
    QString fontName;
    double fontSize = 0;
};

struct PrintedBox {
    int page = 1;
    QRect box; // corners as given: left, top to right, bottom
};

struct Printout {
    QString title;
    std::vector<PrintedText> texts;
    std::vector<PrintedBox> boxes;
    std::vector<Orientation> pageOrientations; // of each page, as it began
    int pages = 1;
    bool ended = false;
};

// Metrics like those of the real printer's fixed-pitch font: a character is 0.6 of the font size
// wide (120 twips at 10 points), a line 1.1328 of it high; A4 less a quarter inch all round.
class RecordingPrinter : public Printer
{
  public:
    RecordingPrinter(std::shared_ptr<Printout> record, QSize portraitArea);

  protected:
    int measure(QStringView text) const override;
    int fontLineHeight() const override;
    QSize pageSize() const override;
    void drawText(int x, int y, const QString& text) override;
    void drawBox(const QRect& box) override;
    void startPage() override;
    Delivery finish() override;

  private:
    void markPage();
    std::shared_ptr<Printout> record_;
    QSize portrait_;
    bool pageMarked_ = false;
};

class RecordingOffice : public Office
{
  public:
    std::unique_ptr<Printer> printer(const QString& title) override;
    Delivery deliver(const WordDocument& document, const QString& title) override;
    Delivery deliver(const Workbook& workbook, const QString& title) override;

    static QSize a4Area() { return QSize(11906 - 720, 16838 - 720); }
    void setPortraitArea(QSize area) { area_ = area; }

    std::vector<std::shared_ptr<Printout>> printouts;
    std::vector<std::pair<QString, WordDocument>> documents; // title, document
    std::vector<std::pair<QString, Workbook>> workbooks;     // title, workbook

  private:
    QSize area_ = a4Area();
};

// Installs a fresh recording office for its scope and puts the previous one back at its end.
class ScopedRecordingOffice
{
  public:
    ScopedRecordingOffice();
    ~ScopedRecordingOffice();
    ScopedRecordingOffice(const ScopedRecordingOffice&) = delete;
    ScopedRecordingOffice& operator=(const ScopedRecordingOffice&) = delete;

    RecordingOffice& operator*() const { return *recording_; }
    RecordingOffice* operator->() const { return recording_; }

  private:
    RecordingOffice* recording_;
    std::unique_ptr<Office> previous_;
};

} // namespace office
