#pragma once

// Reads the members of a zip archive (an .odt or .xlsx file) with libzip, so a test can look inside
// a written document without a program of the office suite.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <zip.h>

#include <memory>
#include <vector>

namespace testsupport
{

struct ZipEntry {
    QString name;
    bool stored; // kept as it is rather than deflated
};

namespace detail
{

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

inline ZipHandle openZip(const QString& path)
{
    int error = 0;
    return ZipHandle(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
}

} // namespace detail

// Member name to its uncompressed bytes; empty when the file is no zip archive or a member is
// damaged.
inline QMap<QString, QByteArray> readZip(const QString& path)
{
    const detail::ZipHandle zip = detail::openZip(path);
    if (!zip)
        return {};
    QMap<QString, QByteArray> out;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) != 0)
            return {};
        zip_file_t* file = zip_fopen_index(zip.get(), zip_uint64_t(i), 0);
        if (!file)
            return {};
        QByteArray data(qsizetype(st.size), '\0');
        char beyond;
        // Reading past the end makes libzip compare the checksum.
        const bool whole =
            zip_fread(file, data.data(), st.size) == zip_int64_t(st.size) && zip_fread(file, &beyond, 1) == 0;
        zip_fclose(file);
        if (!whole)
            return {};
        out.insert(QString::fromUtf8(st.name), data);
    }
    return out;
}

// The members in the archive's order, with how each is kept; empty when the file is no zip
// archive.
inline std::vector<ZipEntry> zipEntries(const QString& path)
{
    const detail::ZipHandle zip = detail::openZip(path);
    if (!zip)
        return {};
    std::vector<ZipEntry> out;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) != 0)
            return {};
        out.push_back({QString::fromUtf8(st.name), st.comp_method == ZIP_CM_STORE});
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
