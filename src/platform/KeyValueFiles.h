#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/KeyValueStore.h"

namespace platform {

// Files of bytes kept in a KeyValueStore, cut into blocks so that a write costs the blocks it
// touches and not the whole file. File "name" has its size (decimal text) under "<prefix>name" and
// block i (base64 of kBlockSize bytes, the last one shorter) under "<prefix>name:i". A write stores
// its blocks before the size, so a write the store refuses part-way leaves the file's old size
// with some of the new bytes, as a file on disk would be after a failed write.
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
    // False when the store refused a block or the size (what was written before stays).
    bool Write(const std::string& name, int64_t offset, const void* data, size_t count);
    bool Append(const std::string& name, const std::string& data);
    bool Truncate(const std::string& name, int64_t size);
    void Remove(const std::string& name);
    // Copies `from` to `to` (replacing it), then removes `from`; false, with `from` untouched, when
    // the copy was refused.
    bool Rename(const std::string& from, const std::string& to);
    // Whether the store takes a write at all just now (a small value set and removed).
    bool Writable();

    KeyValueStore& store() { return _store; }

    static std::string Encode(const std::string& bytes);
    // False on text that is not base64.
    static bool Decode(const std::string& text, std::string& bytes);

private:
    std::string SizeKey(const std::string& name) const { return prefix_ + name; }
    std::string BlockKey(const std::string& name, int64_t block) const;
    std::string LoadBlock(const std::string& name, int64_t block);
    bool SetSize(const std::string& name, int64_t size);

    KeyValueStore& _store;
    std::string prefix_;
};

}  // namespace platform
