/*
 * Puts a forwarding layer between SQLite and its default file system, which counts the calls that
 * change files and can end the process just before a chosen one. SQLite opens a file through
 * xOpen, which sets up the real file behind ours and hands back our method table; later calls on
 * that file arrive there and are passed on, the changing ones by way of tick. The counter and the
 * letters belong to the process, so one sequence runs over all files opened through the layer,
 * whether database, journal or WAL. Until armKill is called, everything is forwarded uncounted.
 */
#include "killvfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace crashtest
{

namespace
{

sqlite3_vfs* real = nullptr;
sqlite3_vfs layer;
long counted = 0;
long target = 0;
bool armed = false;
std::string kinds;

// Runs before the call is forwarded, so the fatal call never reaches the disk. With target 3,
// calls 1 and 2 go through and the third dies here, before its letter is added.
void tick(char kind)
{
    if (!armed)
        return;
    ++counted;
    // SIGKILL cannot be caught: no destructor, rollback or stream flush runs after it.
    if (target > 0 && counted >= target)
        ::kill(::getpid(), SIGKILL);
    kinds += kind;
}

// Our file: the real layer's file follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite knows only a sqlite3_file pointer, and the casts to File
    // rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* inner;
};

sqlite3_file* inner(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->inner;
}

int xClose(sqlite3_file* f)
{
    sqlite3_file* i = inner(f);
    return i->pMethods ? i->pMethods->xClose(i) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    return inner(f)->pMethods->xRead(inner(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    tick('w');
    return inner(f)->pMethods->xWrite(inner(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    tick('t');
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    tick('s');
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int l)
{
    return inner(f)->pMethods->xLock(inner(f), l);
}
int xUnlock(sqlite3_file* f, int l)
{
    return inner(f)->pMethods->xUnlock(inner(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
// The shared-memory calls of WAL mode are forwarded without a tick, so they never shift the
// numbering of kill points.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
// Memory-mapped reads are left out (iVersion 2), so that every page SQLite reads or writes goes
// through the calls above.
const sqlite3_io_methods methods = {2,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    xShmMap,
                                    xShmLock,
                                    xShmBarrier,
                                    xShmUnmap,
                                    nullptr,
                                    nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite calls xClose exactly when pMethods is set, even after a failed open. Ours therefore
    // follows the real file's: null at first, filled in only if the real layer filled in its own.
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    if (file->inner->pMethods)
        file->base.pMethods = &methods;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    tick('d');
    // The real layer gets its own object, not ours, because its functions may read fields of it
    // that are zero in ours.
    return real->xDelete(real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return real->xAccess(real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return real->xFullPathname(real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name)
{
    return real->xDlOpen(real, name);
}
void xDlError(sqlite3_vfs*, int n, char* msg)
{
    real->xDlError(real, n, msg);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return real->xDlSym(real, h, sym);
}
void xDlClose(sqlite3_vfs*, void* h)
{
    real->xDlClose(real, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out)
{
    return real->xRandomness(real, n, out);
}
int xSleep(sqlite3_vfs*, int us)
{
    return real->xSleep(real, us);
}
int xCurrentTime(sqlite3_vfs*, double* t)
{
    return real->xCurrentTime(real, t);
}
int xGetLastError(sqlite3_vfs*, int n, char* msg)
{
    return real->xGetLastError(real, n, msg);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return real->xCurrentTimeInt64(real, t);
}

} // namespace

void installKillVfs()
{
    // A second run would find this layer as the default and take it for the real one, and each
    // call would then forward to itself without end.
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    std::memset(&layer, 0, sizeof layer);
    layer.iVersion = 2;
    // SQLite allocates szOsFile bytes for a file, so the sum leaves room for the real file right
    // after our File, where xOpen points inner.
    layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    layer.mxPathname = real->mxPathname;
    layer.zName = "ruvidadi-kill";
    layer.xOpen = xOpen;
    layer.xDelete = xDelete;
    layer.xAccess = xAccess;
    layer.xFullPathname = xFullPathname;
    layer.xDlOpen = xDlOpen;
    layer.xDlError = xDlError;
    layer.xDlSym = xDlSym;
    layer.xDlClose = xDlClose;
    layer.xRandomness = xRandomness;
    layer.xSleep = xSleep;
    layer.xCurrentTime = xCurrentTime;
    layer.xGetLastError = xGetLastError;
    layer.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&layer, 1);
}

// Can be called again for a new run: count and letters restart together, so letter i always
// belongs to call i + 1.
void armKill(long killAt)
{
    counted = 0;
    kinds.clear();
    target = killAt;
    armed = true;
}

long fileChanges()
{
    return counted;
}

// Refers to the live string, which grows with later calls and is emptied by armKill; copy it to
// keep a run's sequence.
const std::string& fileChangeKinds()
{
    return kinds;
}

} // namespace crashtest
