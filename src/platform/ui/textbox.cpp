#include "platform/ui/textbox.h"

#include <QTextDocument>

namespace ui
{

namespace
{

// The box's text with its line breaks as LF. Unlike toPlainText it keeps no-break spaces, which a
// stored text may hold.
QString shownText(const QTextDocument* document)
{
    QString text = document->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

} // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {}

void TextBox::setStoredText(const QString& text)
{
    setPlainText(text);
    stored_ = text;
    shown_ = shownText(document());
    holdsStored_ = true;
}

QString TextBox::storedText() const
{
    const QString now = shownText(document());
    if (holdsStored_ && now == shown_)
        return stored_;
    return withCrLf(now);
}

QString TextBox::withCrLf(const QString& plainText)
{
    QString out = plainText;
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

} // namespace ui
