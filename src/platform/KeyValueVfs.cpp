#include "platform/KeyValueVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// The open file as SQLite allocates it: plain memory of szOsFile bytes, so it holds only pointers.
struct OpenFile {
    sqlite3_file base;
    KeyValueFiles* files;
    std::string* name;
    bool deleteOnClose;
    bool readOnly;
};

KeyValueFiles& FilesOf(sqlite3_vfs* vfs) { return static_cast<KeyValueVfs*>(vfs->pAppData)->files(); }
OpenFile& Of(sqlite3_file* file) { return *reinterpret_cast<OpenFile*>(file); }

int Close(sqlite3_file* file) {
    OpenFile& f = Of(file);
    if (f.deleteOnClose)
        f.files->Remove(*f.name);
    else
        f.files->Flush(*f.name);
    delete f.name;
    f.name = nullptr;
    return SQLITE_OK;
}

int Read(sqlite3_file* file, void* out, int count, sqlite3_int64 offset) {
    OpenFile& f = Of(file);
    const auto wanted = static_cast<size_t>(count);
    const size_t got = f.files->Read(*f.name, offset, out, wanted);
    if (got == wanted) return SQLITE_OK;
    // SQLite requires the rest of a short read to be zeros.
    std::memset(static_cast<char*>(out) + got, 0, wanted - got);
    return SQLITE_IOERR_SHORT_READ;
}

int Write(sqlite3_file* file, const void* data, int count, sqlite3_int64 offset) {
    OpenFile& f = Of(file);
    if (f.readOnly) return SQLITE_READONLY;
    // Held until the sync: SQLite writes a journal record in three pieces, and one block in several.
    f.files->WriteBuffered(*f.name, offset, data, static_cast<size_t>(count));
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    OpenFile& f = Of(file);
    return f.files->Truncate(*f.name, size) ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

// SQLite syncs the journal before it writes the database, and the database before the journal goes:
// the order that makes a transaction all or nothing. A refused block is what a full disk is to
// SQLite: the transaction fails and is rolled back.
int Sync(sqlite3_file* file, int /*flags*/) {
    OpenFile& f = Of(file);
    return f.files->Flush(*f.name) ? SQLITE_OK : SQLITE_FULL;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    OpenFile& f = Of(file);
    *size = std::max<int64_t>(f.files->Size(*f.name), 0);
    return SQLITE_OK;
}

// One connection at a time: every lock is granted.
int Lock(sqlite3_file* /*file*/, int /*level*/) { return SQLITE_OK; }
int Unlock(sqlite3_file* /*file*/, int /*level*/) { return SQLITE_OK; }
int CheckReservedLock(sqlite3_file* /*file*/, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
int FileControl(sqlite3_file* /*file*/, int /*op*/, void* /*arg*/) { return SQLITE_NOTFOUND; }
int SectorSize(sqlite3_file* /*file*/) { return 512; }
int DeviceCharacteristics(sqlite3_file* /*file*/) { return 0; }

const sqlite3_io_methods kMethods = {
    1,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    KeyValueFiles& files = FilesOf(vfs);
    OpenFile& f = Of(file);
    f.base.pMethods = nullptr;
    static int temporaries = 0;
    std::string path = name != nullptr ? std::string(name) : "temp-" + std::to_string(++temporaries);
    bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    const bool exists = files.Exists(path);
    // A database the store will not let us write is opened read-only, as SQLite does with a file
    // the process may not write (a journal the store refuses fails at its first write instead).
    if (!readOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0 && !files.Writable()) {
        if (!exists) return SQLITE_CANTOPEN;
        readOnly = true;
    }
    if (!exists) {
        if ((flags & SQLITE_OPEN_CREATE) == 0 || readOnly) return SQLITE_CANTOPEN;
        if (!files.Create(path)) return SQLITE_CANTOPEN;
    }
    f.files = &files;
    f.name = new std::string(std::move(path));
    f.deleteOnClose = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0 || name == nullptr;
    f.readOnly = readOnly;
    f.base.pMethods = &kMethods;
    if (outFlags != nullptr) *outFlags = readOnly ? (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY : flags;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int /*syncDir*/) {
    FilesOf(vfs).Remove(name);
    return SQLITE_OK;
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    KeyValueFiles& files = FilesOf(vfs);
    *result = files.Exists(name) && (flags != SQLITE_ACCESS_READWRITE || files.Writable()) ? 1 : 0;
    return SQLITE_OK;
}

int FullPathname(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
    const size_t length = std::strlen(name);
    if (length + 1 > static_cast<size_t>(size)) return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

// Time, randomness and sleeping are the platform's: they come from the default VFS.
sqlite3_vfs* Default() { return sqlite3_vfs_find(nullptr); }
int Randomness(sqlite3_vfs* /*vfs*/, int count, char* out) { return Default()->xRandomness(Default(), count, out); }
int Sleep(sqlite3_vfs* /*vfs*/, int microseconds) { return Default()->xSleep(Default(), microseconds); }
int CurrentTime(sqlite3_vfs* /*vfs*/, double* now) { return Default()->xCurrentTime(Default(), now); }
int LastError(sqlite3_vfs* /*vfs*/, int /*size*/, char* /*out*/) { return 0; }
int CurrentTimeInt64(sqlite3_vfs* /*vfs*/, sqlite3_int64* now) {
    sqlite3_vfs* base = Default();
    if (base->iVersion >= 2 && base->xCurrentTimeInt64 != nullptr) return base->xCurrentTimeInt64(base, now);
    double days = 0;
    const int rc = base->xCurrentTime(base, &days);
    *now = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

}  // namespace

KeyValueVfs::KeyValueVfs(KeyValueFiles& files, std::string name) : _files(files), name_(std::move(name)) {
    if (sqlite3_initialize() != SQLITE_OK || Default() == nullptr) return;
    vfs_ = new sqlite3_vfs{};
    vfs_->iVersion = 2;
    vfs_->szOsFile = sizeof(OpenFile);
    vfs_->mxPathname = 512;
    vfs_->zName = name_.c_str();
    vfs_->pAppData = this;
    vfs_->xOpen = Open;
    vfs_->xDelete = Delete;
    vfs_->xAccess = Access;
    vfs_->xFullPathname = FullPathname;
    vfs_->xRandomness = Randomness;
    vfs_->xSleep = Sleep;
    vfs_->xCurrentTime = CurrentTime;
    vfs_->xGetLastError = LastError;
    vfs_->xCurrentTimeInt64 = CurrentTimeInt64;
    registered_ = sqlite3_vfs_register(vfs_, 0) == SQLITE_OK;
}

KeyValueVfs::~KeyValueVfs() {
    if (registered_) sqlite3_vfs_unregister(vfs_);
    delete vfs_;
}

}  // namespace platform
