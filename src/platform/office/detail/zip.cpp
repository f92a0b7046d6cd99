#include "platform/office/detail/zip.h"

#include <zip.h>

#include <limits>
#include <memory>

namespace office::detail
{

namespace
{

struct ArchiveClose {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveClose>;
using Source = std::unique_ptr<zip_source_t, SourceFree>;
using File = std::unique_ptr<zip_file_t, FileClose>;

struct Error {
    zip_error_t e;
    Error() { zip_error_init(&e); }
    ~Error() { zip_error_fini(&e); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
};

std::optional<QByteArray> readMember(zip_t* archive, zip_uint64_t index, zip_uint64_t size)
{
    const File file(zip_fopen_index(archive, index, 0));
    if (!file || size > zip_uint64_t(std::numeric_limits<qsizetype>::max()))
        return std::nullopt;
    QByteArray data(qsizetype(size), '\0');
    // A member longer than its directory says, or one whose checksum fails, is a damaged archive.
    if (zip_int64_t(size) != zip_fread(file.get(), data.data(), size))
        return std::nullopt;
    char beyond;
    if (zip_fread(file.get(), &beyond, 1) != 0)
        return std::nullopt;
    return data;
}

// The bytes a written buffer source holds.
std::optional<QByteArray> sourceBytes(zip_source_t* source)
{
    if (zip_source_open(source) < 0)
        return std::nullopt;
    std::optional<QByteArray> out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size <= zip_uint64_t(std::numeric_limits<qsizetype>::max())) {
        QByteArray bytes(qsizetype(st.size), '\0');
        if (zip_source_read(source, bytes.data(), st.size) == zip_int64_t(st.size))
            out = std::move(bytes);
    }
    zip_source_close(source);
    return out;
}

} // namespace

std::optional<std::vector<ZipMember>> readZip(const QByteArray& bytes)
{
    // libzip takes no bytes at all for an archive without members; Qt never writes one.
    if (bytes.isEmpty())
        return std::nullopt;
    Error error;
    Source source(zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error.e));
    if (!source)
        return std::nullopt;
    const Archive archive(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error.e));
    if (!archive)
        return std::nullopt;
    source.release(); // the archive owns it now
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<ZipMember> out;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD))
            return std::nullopt;
        auto data = readMember(archive.get(), zip_uint64_t(i), st.size);
        if (!data)
            return std::nullopt;
        out.push_back({QString::fromUtf8(st.name), std::move(*data), st.comp_method != ZIP_CM_STORE});
    }
    return out;
}

std::optional<QByteArray> writeZip(const std::vector<ZipMember>& members)
{
    Error error;
    // Kept past the archive's end: the written package is read back out of it.
    const Source target(zip_source_buffer_create(nullptr, 0, 0, &error.e));
    if (!target)
        return std::nullopt;
    zip_source_keep(target.get());
    Archive archive(zip_open_from_source(target.get(), ZIP_CREATE | ZIP_TRUNCATE, &error.e));
    if (!archive) {
        zip_source_free(target.get()); // the reference the archive did not take
        return std::nullopt;
    }
    for (const ZipMember& m : members) {
        // The members' bytes live until the archive is closed, so libzip reads them in place.
        Source data(zip_source_buffer(archive.get(), m.data.constData(), zip_uint64_t(m.data.size()), 0));
        if (!data)
            return std::nullopt;
        const zip_int64_t index =
            zip_file_add(archive.get(), m.name.toUtf8().constData(), data.get(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return std::nullopt;
        data.release(); // the archive owns it now
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), m.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     0) != 0)
            return std::nullopt;
    }
    if (zip_close(archive.get()) != 0)
        return std::nullopt;
    archive.release(); // closed, and freed with it
    return sourceBytes(target.get());
}

} // namespace office::detail
