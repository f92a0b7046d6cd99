#pragma once

// The printer the reports draw on, with the operations they use: font name and size, the current
// position in twips (from the top-left corner of the printable area), text with or without a line
// end, outline boxes, new page, orientation and end of document. The layout rules live here once,
// for the real printer and for the recording one that tests read: a line feed inside a text starts
// a new line at the left edge, and a text wider than what is left of the printable width wraps
// there (at a blank where it can) instead of running off the paper; the text-height measure counts
// the wrapped lines the same way, so a page check sees what will be printed. A line that would pass
// the bottom of the printable area goes on at the top of a new page.

#include "platform/office/documents.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace office
{

enum class Orientation { Portrait, Landscape };

class Printer
{
  public:
    virtual ~Printer() = default;

    void setFontName(const QString& name);
    const QString& fontName() const { return fontName_; }
    void setFontSize(double points);
    double fontSize() const { return fontSize_; }
    void setOrientation(Orientation orientation);
    Orientation orientation() const { return orientation_; }

    int currentX() const { return x_; }
    int currentY() const { return y_; }
    void setCurrentX(int x) { x_ = x; }
    void setCurrentY(int y) { y_ = y; }

    void print(const QString& text);          // the line goes on after the text
    void printLine(const QString& text = {}); // the line ends after the text
    void box(int x1, int y1, int x2, int y2); // outline, transparent inside

    // Height of the text as print() would lay it out from the current position, in whole lines of
    // the current font; an empty text is one line.
    int textHeight(const QString& text) const;
    int textWidth(const QString& text) const; // of its widest line, unwrapped
    int lineHeight() const { return fontLineHeight(); }
    int printableWidth() const { return pageSize().width(); }
    int printableHeight() const { return pageSize().height(); }

    void newPage();
    int pageNumber() const { return page_; } // 1 for the first page

    // Ends the document, which sends it to the printer or, without one, to a file.
    Delivery endDoc();

  protected:
    // The device under the rules: metrics in twips in the current font, the printable area in the
    // current orientation, drawing with the text's top-left corner at (x, y).
    virtual int measure(QStringView text) const = 0;
    virtual int fontLineHeight() const = 0;
    virtual QSize pageSize() const = 0;
    virtual void fontChanged() {}
    virtual void orientationChanged() {}
    virtual void drawText(int x, int y, const QString& text) = 0;
    virtual void drawBox(const QRect& box) = 0;
    virtual void startPage() = 0;
    virtual Delivery finish() = 0;

  private:
    QStringList layout(const QString& text, int firstX) const;
    void place(const QString& text, bool lineEnd);

    QString fontName_;
    double fontSize_ = 10;
    Orientation orientation_ = Orientation::Portrait;
    int x_ = 0;
    int y_ = 0;
    int page_ = 1;
    bool ended_ = false;
};

} // namespace office
