#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace art {

// A whole file's bytes in memory, read-only. Where the system can map files, the file is mapped:
// opening costs no copy, and a page is read from the system's file cache only when it is first
// touched (a font's reader touches a small part of the file). Elsewhere it is read in one go.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Replaces what was held by the file at `path`; false (and empty) when it cannot be read or
    // is empty.
    bool Open(const std::string& path);
    void Close();
    const unsigned char* data() const { return mapped_ ? mapped_ : read_.data(); }
    size_t size() const { return mapped_ ? mappedSize_ : read_.size(); }
    bool empty() const { return size() == 0; }

private:
    unsigned char* mapped_ = nullptr;
    size_t mappedSize_ = 0;
    std::vector<unsigned char> read_;
};

}  // namespace art
