#include "platform/db/detail/filesystem.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::fs
{

bool createEmptyFile(const QString& path, unsigned mode)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // open() gave the rights less the umask; the file is still empty, so nothing was readable
    // under other rights than these.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        const int failure = errno;
        ::close(fd);
        ::unlink(native.constData());
        errno = failure;
        return false;
    }
    if (::close(fd) != 0) {
        const int failure = errno;
        ::unlink(native.constData());
        errno = failure;
        return false;
    }
    return true;
}

} // namespace db::fs
