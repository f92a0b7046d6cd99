#pragma once

// Reads the members of a zip archive (an .odt or .xlsx file) through its central directory, so a
// test can look inside a written document without a program of the office suite.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <zlib.h>

namespace testsupport
{

inline quint32 le32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

inline quint16 le16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Member name to its uncompressed bytes; empty when the file is no zip archive.
inline QMap<QString, QByteArray> readZip(const QString& path)
{
    QMap<QString, QByteArray> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray z = f.readAll();
    const qsizetype eocd = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > z.size())
        return out;
    const int entries = le16(z, eocd + 10);
    qsizetype at = le32(z, eocd + 16);
    for (int i = 0; i < entries; ++i) {
        if (at + 46 > z.size() || le32(z, at) != 0x02014b50)
            return {};
        const int method = le16(z, at + 10);
        const quint32 compressed = le32(z, at + 20);
        const quint32 size = le32(z, at + 24);
        const int nameLength = le16(z, at + 28);
        const int extraLength = le16(z, at + 30);
        const int commentLength = le16(z, at + 32);
        const quint32 local = le32(z, at + 42);
        const QString name = QString::fromUtf8(z.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;
        if (local + 30 > quint32(z.size()))
            return {};
        const qsizetype data = local + 30 + le16(z, local + 26) + le16(z, local + 28);
        const QByteArray raw = z.mid(data, compressed);
        if (method == 0) {
            out.insert(name, raw);
            continue;
        }
        if (method != 8)
            return {};
        QByteArray inflated(qsizetype(size), '\0');
        z_stream s{};
        if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
            return {};
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
        s.avail_in = uInt(raw.size());
        s.next_out = reinterpret_cast<Bytef*>(inflated.data());
        s.avail_out = uInt(inflated.size());
        const int rc = inflate(&s, Z_FINISH);
        inflateEnd(&s);
        if (rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && size == 0))
            return {};
        out.insert(name, inflated);
    }
    return out;
}

// Pages of a PDF as its page objects count them.
inline int pdfPageCount(const QByteArray& pdf)
{
    int pages = 0;
    qsizetype at = 0;
    const QByteArray key("/Type /Page");
    while ((at = pdf.indexOf(key, at)) >= 0) {
        at += key.size();
        if (at < pdf.size() && pdf[at] != 's')
            ++pages;
    }
    return pages;
}

} // namespace testsupport
