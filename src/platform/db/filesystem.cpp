#include "platform/db/detail/filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace db::fs
{

namespace
{

// File systems whose files other computers reach, or that several computers mount at once.
// Write-ahead logging is not safe on any of them: its wal-index is shared memory, which one
// computer cannot share with another, so two stations would each write the log as if alone.
constexpr quint64 networkTypes[] = {
    NFS_SUPER_MAGIC,
    SMB_SUPER_MAGIC,
    CIFS_SUPER_MAGIC,
    SMB2_SUPER_MAGIC,
    V9FS_MAGIC,
    AFS_SUPER_MAGIC, // OpenAFS
    AFS_FS_MAGIC,    // the kernel's AFS client
    CODA_SUPER_MAGIC,
    CEPH_SUPER_MAGIC,
    NCP_SUPER_MAGIC,
    OCFS2_SUPER_MAGIC,
    0x01161970, // GFS2
    0x0BD00BD0, // Lustre
    0x47504653, // IBM Spectrum Scale (GPFS)
    0x19830326, // BeeGFS
    0x20030528, // OrangeFS
    0xAAD7AAEA, // Panasas
    0x013111A8, // IBRIX
    0x61636673, // Oracle ACFS
    0xBEEFDEAD, // StorNext
    // A host's folder seen from a virtual machine: another system writes it meanwhile.
    0x786F4256, // VirtualBox shared folder
    0xBACBACBC, // VMware shared folder
    0x7C7C6673, // Parallels shared folder
    // FUSE names no file system of its own: sshfs, GlusterFS, s3fs and rclone mounts are network
    // ones, and which one a mount is cannot be told from its type. Whether it gives the shared
    // memory of the wal-index one meaning for every program is up to each of them; the rollback
    // journal asks only for locks. A local disk mounted through FUSE (ntfs-3g) is slower then,
    // never unsafe.
    FUSE_SUPER_MAGIC,
};

// Local file systems, where write-ahead logging works for every program of the computer.
constexpr quint64 localTypes[] = {
    EXT4_SUPER_MAGIC, // ext2, ext3 and ext4 alike
    XFS_SUPER_MAGIC,
    BTRFS_SUPER_MAGIC,
    TMPFS_MAGIC,
    RAMFS_MAGIC,
    OVERLAYFS_SUPER_MAGIC,
    F2FS_SUPER_MAGIC,
    NILFS_SUPER_MAGIC,
    REISERFS_SUPER_MAGIC,
    MSDOS_SUPER_MAGIC,
    EXFAT_SUPER_MAGIC,
    ECRYPTFS_SUPER_MAGIC,
    SQUASHFS_MAGIC,
    EROFS_SUPER_MAGIC_V1,
    ISOFS_SUPER_MAGIC,
    UDF_SUPER_MAGIC,
    0x2FC12FC1, // ZFS
    0x3153464A, // JFS
    0xCA451A4E, // bcachefs
    0x7366746E, // the kernel's NTFS (ntfs3)
    0x5346544E, // the older NTFS driver
    0x482B,     // HFS+
};

bool isOneOf(quint64 type, const auto& list)
{
    for (const quint64 t : list)
        if (t == type)
            return true;
    return false;
}

// f_type is a signed word on some architectures; magic numbers with the top bit set (CIFS) come
// out sign-extended there.
quint64 typeOf(const struct statfs& st)
{
    return static_cast<quint64>(st.f_type) & 0xFFFFFFFFu;
}

QStringList& sharesForTests()
{
    static QStringList folders;
    return folders;
}

QString canonicalFolder(const QString& folder)
{
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : c;
}

} // namespace

Journal journalFor(quint64 fileSystemType)
{
    const quint64 type = fileSystemType & 0xFFFFFFFFu;
    if (isOneOf(type, networkTypes))
        return Journal::Rollback;
    if (isOneOf(type, localTypes))
        return Journal::WriteAheadLog;
    // A file system this list does not know may be a network one: correctness over speed.
    return Journal::Rollback;
}

std::optional<quint64> folderFileSystem(const QString& folder)
{
    struct statfs st {
    };
    if (::statfs(QFile::encodeName(folder).constData(), &st) != 0)
        return std::nullopt;
    return typeOf(st);
}

Journal journalAt(const QString& path)
{
    const QString folder = canonicalFolder(QFileInfo(path).absolutePath());
    if (sharesForTests().contains(folder))
        return Journal::Rollback;
    const std::optional<quint64> type = folderFileSystem(folder);
    return type ? journalFor(*type) : Journal::Rollback;
}

NetworkShareForTests::NetworkShareForTests(const QString& folder) : folder_(canonicalFolder(folder))
{
    sharesForTests().append(folder_);
}

NetworkShareForTests::~NetworkShareForTests()
{
    sharesForTests().removeOne(folder_);
}

namespace
{

// Made private, then given its owner and group, then its mode: a chown clears set-id bits, and
// the file is still empty, so nothing was ever readable under other rights than the final ones.
bool createEmpty(const QString& path, unsigned mode, const struct stat* owner)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const auto undo = [&] {
        const int failure = errno;
        ::close(fd);
        ::unlink(native.constData());
        errno = failure;
        return false;
    };
    if (owner && ::fchown(fd, owner->st_uid, owner->st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), owner->st_gid) != 0 && (owner->st_mode & 0070) != 0)
        // The group may read the model, and the copy would not be the group's.
        return undo();
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0)
        return undo();
    if (::close(fd) != 0) {
        const int failure = errno;
        ::unlink(native.constData());
        errno = failure;
        return false;
    }
    return true;
}

} // namespace

bool createEmptyFile(const QString& path, unsigned mode)
{
    return createEmpty(path, mode, nullptr);
}

bool createEmptyFileLike(const QString& path, const QString& model)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(model).constData(), &st) != 0)
        return false;
    return createEmpty(path, st.st_mode & 07777, &st);
}

} // namespace db::fs
