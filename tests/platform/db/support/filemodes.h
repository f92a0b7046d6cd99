#pragma once

// The rights of files as the system sees them, under a umask a test sets for its own time.

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace dbtest
{

// The permission bits of a file; -1 when it does not exist.
inline int modeOf(const QString& path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// Sets the process's umask until it goes, as the user's login might have set it.
class UmaskScope
{
  public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

  private:
    mode_t old_;
};

} // namespace dbtest
