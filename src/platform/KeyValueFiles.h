#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/KeyValueStore.h"

namespace platform {

// Files of bytes kept in a KeyValueStore, cut into blocks so that a write costs the blocks it
// touches and not the whole file. File "name" has its size (decimal text) under "<prefix>name" and
// block i (base64 of kBlockSize bytes, the last one shorter) under "<prefix>name:i".
//
// Every block read is kept in memory, so each is fetched and decoded once: this object is the only
// writer of its files (one page of the game at a time). Write stores at once; WriteBuffered keeps
// the change in memory (reads see it) until Flush, which stores the changed blocks and then the size,
// so a flush the store refuses part-way leaves the file's old size with some new bytes, as a file on
// disk is after a failed write, and keeps what it could not store for the next Flush.
class KeyValueFiles {
public:
    static constexpr size_t kBlockSize = 4096;

    KeyValueFiles(KeyValueStore& store, std::string prefix);

    bool Exists(const std::string& name);
    // Size in bytes; -1 when the file does not exist.
    int64_t Size(const std::string& name);
    // Makes an empty file unless it exists; false when the store refused it.
    bool Create(const std::string& name);
    // Copies up to `count` bytes from `offset`; returns how many there were. A block that is missing
    // or cannot be decoded reads as zeros.
    size_t Read(const std::string& name, int64_t offset, void* out, size_t count);
    // Writes and flushes; false when the store refused a block or the size.
    bool Write(const std::string& name, int64_t offset, const void* data, size_t count);
    // Writes into memory only (creating the file there if it is missing), until Flush.
    void WriteBuffered(const std::string& name, int64_t offset, const void* data, size_t count);
    // Stores what WriteBuffered left; false when the store refused some of it (kept for later).
    bool Flush(const std::string& name);
    bool Append(const std::string& name, const std::string& data);
    bool Truncate(const std::string& name, int64_t size);
    void Remove(const std::string& name);
    // Copies `from` to `to` (replacing it), then removes `from`; false, with `from` untouched, when
    // the copy was refused.
    bool Rename(const std::string& from, const std::string& to);
    // Whether the store takes a write at all just now (a small value set and removed).
    bool Writable();
    // Makes this object the files' one writer: `token` is stored under "<prefix>.owner", and from
    // then on every write is refused once another writer has claimed them (the game opened in a
    // newer tab, which reads what this one stored last). False when the store refused the claim.
    bool Claim(const std::string& token);

    static std::string Encode(const std::string& bytes);
    // False on text that is not base64.
    static bool Decode(const std::string& text, std::string& bytes);

private:
    struct File {
        int64_t size = -1;        // -1: no such file
        int64_t storedSize = -1;  // the size the store holds
        std::map<int64_t, std::string> blocks;
        std::set<int64_t> dirty;
    };
    File& Load(const std::string& name);
    std::string& Block(const std::string& name, File& file, int64_t block);
    std::string SizeKey(const std::string& name) const { return prefix_ + name; }
    std::string BlockKey(const std::string& name, int64_t block) const;

    bool Owned();

    KeyValueStore& _store;
    std::string prefix_;
    std::string owner_;  // empty: no claim
    std::map<std::string, File> files_;
};

}  // namespace platform
