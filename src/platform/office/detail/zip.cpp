#include "platform/office/detail/zip.h"

#include <QDateTime>
#include <zlib.h>

#include <limits>

namespace office::detail
{

namespace
{

quint32 le32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::optional<QByteArray> inflateRaw(const QByteArray& raw, quint32 size)
{
    QByteArray out(qsizetype(size), '\0');
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    s.avail_in = uInt(raw.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int rc = inflate(&s, Z_FINISH);
    const bool whole = s.total_out == size;
    inflateEnd(&s);
    if (!whole || (rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && size == 0)))
        return std::nullopt;
    return out;
}

std::optional<QByteArray> deflateRaw(const QByteArray& data)
{
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int rc = deflate(&s, Z_FINISH);
    out.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// The modification time in the form of MS-DOS, which zip archives keep.
std::pair<quint16, quint16> dosTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const quint16 time = quint16(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    const quint16 date = quint16((qMax(d.year(), 1980) - 1980) << 9 | d.month() << 5 | d.day());
    return {time, date};
}

} // namespace

std::optional<std::vector<ZipMember>> readZip(const QByteArray& z)
{
    const qsizetype eocd = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > z.size())
        return std::nullopt;
    const int entries = le16(z, eocd + 10);
    qsizetype at = le32(z, eocd + 16);
    std::vector<ZipMember> out;
    for (int i = 0; i < entries; ++i) {
        if (at + 46 > z.size() || le32(z, at) != 0x02014b50)
            return std::nullopt;
        const int method = le16(z, at + 10);
        const quint32 compressed = le32(z, at + 20);
        const quint32 size = le32(z, at + 24);
        const int nameLength = le16(z, at + 28);
        const int extraLength = le16(z, at + 30);
        const int commentLength = le16(z, at + 32);
        const quint32 local = le32(z, at + 42);
        ZipMember m;
        m.name = QString::fromUtf8(z.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;
        if (qsizetype(local) + 30 > z.size() || le32(z, local) != 0x04034b50)
            return std::nullopt;
        const qsizetype data = qsizetype(local) + 30 + le16(z, local + 26) + le16(z, local + 28);
        if (data + qsizetype(compressed) > z.size())
            return std::nullopt;
        const QByteArray raw = z.mid(data, compressed);
        if (method == 0) {
            m.data = raw;
            m.compress = false;
        } else if (method == 8) {
            auto inflated = inflateRaw(raw, size);
            if (!inflated)
                return std::nullopt;
            m.data = *inflated;
        } else {
            return std::nullopt;
        }
        out.push_back(std::move(m));
    }
    return out;
}

std::optional<QByteArray> writeZip(const std::vector<ZipMember>& members)
{
    constexpr qsizetype limit = std::numeric_limits<quint32>::max();
    const auto [time, date] = dosTime();
    QByteArray out;
    QByteArray directory;
    for (const ZipMember& m : members) {
        const QByteArray name = m.name.toUtf8();
        QByteArray body = m.data;
        int method = 0;
        if (m.compress) {
            auto deflated = deflateRaw(m.data);
            if (!deflated)
                return std::nullopt;
            body = *deflated;
            method = 8;
        }
        if (m.data.size() > limit || out.size() + body.size() + 30 + name.size() > limit)
            return std::nullopt;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(m.data.constData()), uInt(m.data.size())));
        const quint32 offset = quint32(out.size());
        // Bit 11: the name is UTF-8.
        auto header = [&](QByteArray& to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(to, 20); // made by
            put16(to, 20);     // needed to extract
            put16(to, 1 << 11);
            put16(to, quint32(method));
            put16(to, time);
            put16(to, date);
            put32(to, crc);
            put32(to, quint32(body.size()));
            put32(to, quint32(m.data.size()));
            put16(to, quint32(name.size()));
            put16(to, 0); // extra
            if (central) {
                put16(to, 0); // comment
                put16(to, 0); // disk
                put16(to, 0); // internal attributes
                put32(to, 0); // external attributes
                put32(to, offset);
            }
            to.append(name);
        };
        header(out, false);
        out.append(body);
        header(directory, true);
    }
    if (members.size() > 0xFFFF || out.size() + directory.size() + 22 > limit)
        return std::nullopt;
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(members.size()));
    put16(out, quint32(members.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace office::detail
