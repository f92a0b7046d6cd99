/*
 * Turns text into positioned pieces that fit the paper, leaving measuring and drawing to the
 * device's virtual methods. print() and printLine() go through place(), which takes the pieces
 * from layout(), breaks pages and advances the current position. textHeight() uses the same
 * layout(), so its answer matches what printing from that position would produce.
 */
#include "platform/office/printer.h"

#include "platform/codepage.h"

namespace office
{

void Printer::setFontName(const QString& name)
{
    fontName_ = name;
    // The hook runs after the field is stored because overrides read the new value back through
    // the getter.
    fontChanged();
}

void Printer::setFontSize(double points)
{
    fontSize_ = points;
    fontChanged();
}

void Printer::setOrientation(Orientation orientation)
{
    orientation_ = orientation;
    orientationChanged();
}

QStringList Printer::layout(const QString& text, int firstX) const
{
    const int width = printableWidth();
    QStringList pieces;
    int x = firstX;
    QStringList lines = platform::splitLines(text, platform::LineEnds::Any);
    // A text that ends with a line end still ends the line it is on, and starts an empty one.
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        lines.append(QString());
    // An empty text still yields one empty piece, which is why textHeight() counts it as one line.
    if (lines.isEmpty())
        lines.append(QString());
    for (const QString& line : lines) {
        QStringView rest(line);
        for (;;) {
            if (rest.isEmpty() || x + measure(rest) <= width) {
                pieces.append(rest.toString());
                break;
            }
            // The longest prefix that fits; measures grow with the length.
            qsizetype lo = 0, hi = rest.size();
            while (lo < hi) {
                // Rounds up, so that lo = mid always advances; rounding down would loop forever
                // once hi is lo + 1.
                const qsizetype mid = (lo + hi + 1) / 2;
                if (x + measure(rest.left(mid)) <= width)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            // The empty piece ends the current line, and the same rest is tried again from the
            // left edge.
            if (lo == 0 && x > 0) { // not even one letter after what is already on the line
                pieces.append(QString());
                x = 0;
                continue;
            }
            // At least one letter is taken even if it is wider than the paper, so the loop ends.
            qsizetype cut = qMax<qsizetype>(lo, 1);
            qsizetype next = cut;
            if (cut < rest.size()) {
                // Looks one letter past the fit, so a word that ends exactly at the edge stays
                // whole. With room for 10 letters, "hello brave world" fits "hello brav"; the last
                // blank is at 5, so "hello" is cut off and "brave world" remains without the
                // blank.
                const qsizetype blank = rest.left(cut + 1).lastIndexOf(u' ');
                if (blank > 0) {
                    cut = blank;
                    next = blank + 1;
                }
            }
            pieces.append(rest.left(cut).toString());
            rest = rest.mid(next);
            x = 0;
            if (rest.isEmpty())
                break;
        }
        x = 0;
    }
    return pieces;
}

void Printer::place(const QString& text, bool lineEnd)
{
    const QStringList pieces = layout(text, x_);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            x_ = 0;
            y_ += fontLineHeight();
        }
        // A line that would pass the bottom of the paper goes on at the top of a new page.
        if (y_ > 0 && y_ + fontLineHeight() > printableHeight())
            newPage();
        if (!pieces[i].isEmpty()) {
            drawText(x_, y_, pieces[i]);
            x_ += measure(pieces[i]);
        }
    }
    if (lineEnd) {
        x_ = 0;
        // No page check here: the break waits for the next text, so a last line at the bottom
        // leaves no blank page behind it.
        y_ += fontLineHeight();
    }
}

void Printer::print(const QString& text)
{
    place(text, false);
}

void Printer::printLine(const QString& text)
{
    place(text, true);
}

void Printer::box(int x1, int y1, int x2, int y2)
{
    drawBox(QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2))));
    // The position becomes the second corner as the caller gave it, not the sorted one used for
    // drawing.
    x_ = x2;
    y_ = y2;
}

int Printer::textHeight(const QString& text) const
{
    return int(layout(text, x_).size()) * fontLineHeight();
}

int Printer::textWidth(const QString& text) const
{
    int widest = 0;
    for (const QString& line : platform::splitLines(text, platform::LineEnds::Any))
        widest = qMax(widest, measure(line));
    return widest;
}

void Printer::newPage()
{
    // The device starts its page while pageNumber() still gives the old number.
    startPage();
    ++page_;
    x_ = 0;
    y_ = 0;
}

Delivery Printer::endDoc()
{
    if (ended_) {
        Delivery d;
        d.error = QStringLiteral("документ уже закончен");
        return d;
    }
    ended_ = true;
    return finish();
}

} // namespace office
