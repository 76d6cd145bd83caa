#pragma once
#include <string>

#include "platform/KeyValueFiles.h"

struct sqlite3_vfs;

namespace platform {

// An SQLite VFS whose files are KeyValueFiles, so that a database lives in a key-value store such as
// the browser's localStorage. Writes are held in memory until SQLite syncs the file, and a sync
// stores them before it returns, so each transaction is in the store the moment COMMIT returns
// (keep synchronous at FULL or NORMAL: OFF never syncs). The rollback journal lives in the store too,
// so a transaction cut short is rolled back on the next open. No shared memory: the journal is a
// rollback journal, never WAL. One connection at a time: locks are kept in this process only.
//
// A store that refuses writes when a database opens for writing opens it read-only (as a file the
// process may not write), and a missing database then cannot be created.
class KeyValueVfs {
public:
    // Registers the VFS under `name` (not as the default). Unregisters on destruction: close every
    // connection first.
    KeyValueVfs(KeyValueFiles& files, std::string name);
    ~KeyValueVfs();
    KeyValueVfs(const KeyValueVfs&) = delete;
    KeyValueVfs& operator=(const KeyValueVfs&) = delete;

    const std::string& Name() const { return name_; }
    KeyValueFiles& files() { return _files; }
    // False when SQLite did not take the VFS.
    bool Registered() const { return registered_; }

private:
    KeyValueFiles& _files;
    std::string name_;
    sqlite3_vfs* vfs_ = nullptr;
    bool registered_ = false;
};

}  // namespace platform
