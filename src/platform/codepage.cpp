#include "platform/codepage.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtGlobal>

namespace platform {

namespace {

constexpr const char* codePageName = "windows-1251";

// Qt takes the code page from ICU; a Qt built without ICU would silently turn every text into
// nothing, which is worse than stopping with the reason.
void requireValid(bool valid)
{
    if (!valid)
        qFatal("Qt cannot convert text to and from %s (built without ICU?)", codePageName);
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

QString fromCp1251(QByteArrayView bytes)
{
    QStringDecoder decoder(codePageName, QStringDecoder::Flag::Stateless);
    requireValid(decoder.isValid());
    return decoder.decode(bytes);
}

QByteArray toCp1251(QStringView text, qsizetype* unmappable)
{
    QStringEncoder encoder(codePageName, QStringEncoder::Flag::Stateless);
    requireValid(encoder.isValid());
    QByteArray bytes = encoder.encode(text);
    qsizetype lost = 0;
    if (encoder.hasError()) {
        // The encoder writes its own substitute (0x1A) without saying where; redo it one code
        // point at a time to put '?' where Windows would.
        bytes.clear();
        bytes.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            qsizetype n = 1;
            if (isHighSurrogate(text[i].unicode()) && i + 1 < text.size() && isLowSurrogate(text[i + 1].unicode()))
                n = 2;
            QStringEncoder one(codePageName, QStringEncoder::Flag::Stateless);
            const QByteArray b = one.encode(text.mid(i, n));
            if (one.hasError() || b.size() != 1) {
                bytes.append('?');
                ++lost;
            } else {
                bytes.append(b);
            }
            i += n - 1;
        }
    }
    if (unmappable)
        *unmappable = lost;
    return bytes;
}

QStringList splitLines(QStringView text, LineEnds ends)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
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
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return splitLines(fromCp1251(bytes), ends);
}

void Cp1251Writer::writeBytes(const QByteArray& bytes)
{
    if (!ok_)
        return;
    if (device_.write(bytes) != bytes.size())
        ok_ = false;
}

void Cp1251Writer::write(QStringView text)
{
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
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace platform
