#include "platform/tempfiles.h"

#include "platform/paths.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

QString randomPart()
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 12; ++i)
        s.append(QChar(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]));
    return s;
}

// Keeps the hint readable in a file listing without letting it name another folder.
QString cleanedHint(const QString& hint)
{
    QString name = fileNameOf(hint);
    for (QChar& c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'-' || c == u'_' || c == u'.';
        if (!plain)
            c = u'_';
    }
    return name;
}

QString nameFromHint(const QString& hint)
{
    const QString name = cleanedHint(hint);
    qsizetype dot = name.lastIndexOf(u'.');
    QString stem = dot <= 0 ? name : name.left(dot);
    QString suffix = dot <= 0 ? QStringLiteral(".tmp") : name.mid(dot);
    if (stem.isEmpty() || stem.startsWith(u'.'))
        stem = QStringLiteral("tmp");
    return stem + u'-' + randomPart() + suffix;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool createExclusive(const QString& path, QByteArrayView bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok)
        return true;
    ::unlink(native.constData());
    errno = failure;
    return false;
}

TempFolder::TempFolder(const QString& base)
{
    QByteArray templ = QFile::encodeName(base + QStringLiteral("/ruvidadi-XXXXXX"));
    // mkdtemp makes the folder with rights 0700 and fails rather than reuse anything that exists.
    if (!::mkdtemp(templ.data()))
        return;
    struct stat st {
    };
    if (::lstat(templ.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0) {
        ::rmdir(templ.constData());
        return;
    }
    path_ = QFile::decodeName(templ);
}

TempFolder::~TempFolder()
{
    // removeRecursively deletes a link inside the folder rather than what it points to.
    if (isValid())
        QDir(path_).removeRecursively();
}

std::optional<QString> TempFolder::createFile(const QString& nameHint)
{
    return writeFile(nameHint, {});
}

std::optional<QString> TempFolder::writeFile(const QString& nameHint, QByteArrayView bytes)
{
    if (!isValid())
        return std::nullopt;
    // A clash of random names is next to impossible; a few tries make it harmless.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = path_ + u'/' + nameFromHint(nameHint);
        if (createExclusive(path, bytes))
            return path;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

namespace
{

TempFolder& programTempFolder()
{
    // A function-local static: created at first use, removed by its destructor when the program
    // ends normally.
    static TempFolder folder;
    return folder;
}

} // namespace

QString tempFolder()
{
    return programTempFolder().path();
}

std::optional<QString> createTempFile(const QString& nameHint)
{
    return programTempFolder().createFile(nameHint);
}

std::optional<QString> writeTempFile(const QString& nameHint, QByteArrayView bytes)
{
    return programTempFolder().writeFile(nameHint, bytes);
}

} // namespace platform
