/*
 * Converts between Windows-1251 bytes and QString, and reads and writes text files on top of that.
 * Both directions use one pair of tables, built at the first conversion and only read afterwards.
 * Reading goes from bytes through fromCp1251 to splitLines; writing goes through Cp1251Writer,
 * which calls toCp1251 and carries the failure flag and the count of lost characters from call to
 * call.
 */
#include "platform/codepage.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtGlobal>

namespace platform
{

namespace
{

// The code page as two tables, taken once from Qt's converter (ICU's table), so that every
// conversion afterwards is a lookup with the same result for the same byte.
struct CodePageTable {
    // Indexed by the byte as an unsigned value; toByte is the exact inverse, with 256 entries.
    char16_t toUnicode[256];
    QHash<char16_t, char> toByte;
};

// Decodes all 256 byte values at once and ends the program unless each gives its own character,
// since the round trip from bytes to text and back depends on that.
CodePageTable buildTable()
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
    // A Qt built without ICU has no such converter; it would silently turn every text into nothing,
    // which is worse than stopping with the reason.
    if (!decoder.isValid())
        qFatal("Qt cannot convert text from windows-1251 (built without ICU?)");
    const QString chars = decoder.decode(bytes);
    if (chars.size() != 256)
        qFatal("windows-1251 does not map one byte to one character");
    CodePageTable t;
    for (int b = 0; b < 256; ++b) {
        t.toUnicode[b] = chars.at(b).unicode();
        // Without this check a repeated character would overwrite its earlier entry in toByte, and
        // the first byte would come back as the second.
        if (t.toByte.contains(t.toUnicode[b]))
            qFatal("windows-1251 maps two bytes to U+%04X", unsigned(t.toUnicode[b]));
        t.toByte.insert(t.toUnicode[b], char(b));
    }
    return t;
}

const CodePageTable& table()
{
    // A local static is initialised once even if several threads make the first call together.
    static const CodePageTable t = buildTable();
    return t;
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

QString fromCp1251(QByteArrayView bytes)
{
    const CodePageTable& t = table();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // char may be signed: the cast keeps byte 0xC0 at index 192 instead of -64.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(t.toUnicode[quint8(bytes[i])]);
    return text;
}

QString decodeText(const QByteArray& bytes)
{
    const QByteArrayView body =
        bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    // Windows-1251 Cyrillic rarely passes as UTF-8: in "Пр" (CF F0) the first byte calls for a
    // continuation byte and F0 is not one, so the fallback is taken. Plain ASCII reads the same
    // either way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return fromCp1251(body);
}

QByteArray toCp1251(QStringView text, qsizetype* unmappable)
{
    const CodePageTable& t = table();
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype lost = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const auto found = t.toByte.constFind(c);
        if (found != t.toByte.constEnd()) {
            bytes.append(*found);
            continue;
        }
        // Windows writes '?' for a character the code page lacks, one for a surrogate pair too.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1].unicode()))
            ++i;
        bytes.append('?');
        // Counts characters, not UTF-16 units: "a", an emoji and "b" become "a?b" with a count of
        // 1.
        ++lost;
    }
    if (unmappable)
        *unmappable = lost;
    return bytes;
}

// "a\nb\r\nc" gives two lines with CrLfOrCr, the first still holding its line feed, and three with
// Any.
QStringList splitLines(QStringView text, LineEnds ends)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            // The line feed of a CR LF pair is skipped here; otherwise it would add an empty line
            // with Any or begin the next line with CrLfOrCr.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.append(line);
            line.clear();
        } else if (c == u'\n' && ends == LineEnds::Any) {
            lines.append(line);
            line.clear();
        } else {
            line.append(c);
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QStringList readLines(QIODevice& device, LineEnds ends)
{
    return splitLines(fromCp1251(device.readAll()), ends);
}

std::optional<QStringList> readTextFile(const QString& path, LineEnds ends)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so only the error state tells a
    // partial file from a whole one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return splitLines(fromCp1251(bytes), ends);
}

void Cp1251Writer::writeBytes(const QByteArray& bytes)
{
    if (!ok_)
        return;
    // A short write counts as a failure too. Nothing sets ok_ back to true.
    if (device_.write(bytes) != bytes.size())
        ok_ = false;
}

void Cp1251Writer::write(QStringView text)
{
    // toCp1251 overwrites its counter on each call, so the total is summed here. It keeps growing
    // after a failed write, as the conversion still runs.
    qsizetype lost = 0;
    writeBytes(toCp1251(text, &lost));
    unmappable_ += lost;
}

void Cp1251Writer::writeLine(QStringView text)
{
    write(text);
    writeBytes(QByteArrayLiteral("\r\n"));
}

bool writeTextFile(const QString& path, const QStringList& lines, qsizetype* unmappable)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    Cp1251Writer writer(file);
    for (const QString& line : lines)
        writer.writeLine(line);
    if (unmappable)
        *unmappable = writer.unmappable();
    if (!writer.ok()) {
        // Without a commit the temporary file is discarded when the QSaveFile is destroyed, and
        // the old file stays.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace platform
