#include "art/MappedFile.h"

#include <cstdio>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define QUILLORY_MAPS_FILES 1
#endif

namespace art {

namespace {
// Far beyond any file of the game's; a size past it is not a file's (a folder's, on some systems).
constexpr long kLargestRead = 1L << 30;
}  // namespace

MappedFile::~MappedFile() { Close(); }

void MappedFile::Close() {
#if defined(QUILLORY_MAPS_FILES)
    if (mapped_) munmap(mapped_, mappedSize_);
#endif
    mapped_ = nullptr;
    mappedSize_ = 0;
    read_.clear();
    read_.shrink_to_fit();
}

bool MappedFile::Open(const std::string& path) {
    Close();
#if defined(QUILLORY_MAPS_FILES)
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Only a file's bytes: a folder opens too, and reading it would claim a huge size.
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_size > 0) {
        void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            mapped_ = static_cast<unsigned char*>(p);
            mappedSize_ = static_cast<size_t>(st.st_size);
        }
    }
    close(fd);
    if (mapped_) return true;
    if (!regular || st.st_size <= 0) return false;
#endif
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long n = std::ftell(f);
        if (n > 0 && n <= kLargestRead && std::fseek(f, 0, SEEK_SET) == 0) {
            read_.resize(static_cast<size_t>(n));
            if (std::fread(read_.data(), 1, read_.size(), f) != read_.size()) read_.clear();
        }
    }
    std::fclose(f);
    return !read_.empty();
}

}  // namespace art
