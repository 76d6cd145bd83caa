#include "backends/desktop/ArtDiskCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace desktop {

namespace {

constexpr char kMagic[8] = {'Q', 'L', 'A', 'R', 'T', '0', '0', '2'};
// The same header, then (count, word) pairs of 32-bit words that add up to the picture.
constexpr char kRunsMagic[8] = {'Q', 'L', 'R', 'U', 'N', '0', '0', '1'};

struct Header {
    char magic[8];
    uint32_t width, height;
    uint64_t checksum;
};

// FNV-1a over 64-bit words: a damaged or cut file does not pass, and checking is cheap.
uint64_t Checksum(const uint8_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The picture as (count, word) pairs; empty when they would take half its size or more, where
// the raw words are as good to keep and quicker to read.
std::vector<uint32_t> Runs(const std::vector<uint32_t>& argb) {
    std::vector<uint32_t> runs;
    const size_t most = argb.size() / 2;
    for (size_t i = 0; i < argb.size();) {
        size_t j = i + 1;
        while (j < argb.size() && argb[j] == argb[i] && j - i < UINT32_MAX) ++j;
        if (runs.size() + 2 >= most) return {};
        runs.push_back(static_cast<uint32_t>(j - i));
        runs.push_back(argb[i]);
        i = j;
    }
    return runs;
}

// The pixels of (count, word) pairs; false unless they add up to exactly `count` pixels.
bool Unpack(const uint8_t* p, size_t bytes, size_t count, std::vector<uint32_t>& out) {
    if (bytes % 8 != 0) return false;
    out.clear();
    out.reserve(count);
    for (size_t i = 0; i < bytes; i += 8) {
        uint32_t pair[2];
        std::memcpy(pair, p + i, 8);
        if (pair[0] == 0 || pair[0] > count - out.size()) return false;
        out.insert(out.end(), pair[0], pair[1]);
    }
    return out.size() == count;
}

}  // namespace

ArtDiskCache::ArtDiskCache(std::string root, const std::string& version, Packing packing) : packing_(packing) {
    if (root.empty() || version.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(root) / version, ec);
    if (ec || !fs::is_directory(fs::path(root) / version, ec)) return;
    folder_ = (fs::path(root) / version).string();
    // Art an older build drew is never read again.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != version && it->is_directory(ec)) fs::remove_all(it->path(), ec);
}

std::string ArtDiskCache::PathOf(const std::string& id, int width, int height, float scale) const {
    std::string name;
    for (char c : id) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return folder_ + "/" + name + "@" + std::to_string(width) + "x" + std::to_string(height) + "@" +
           std::to_string(std::lround(static_cast<double>(scale) * 1000)) + ".argb";
}

bool ArtDiskCache::Has(const std::string& id, int width, int height, float scale) const {
    struct stat st {};
    return !folder_.empty() && stat(PathOf(id, width, height, scale).c_str(), &st) == 0 &&
           st.st_size > static_cast<off_t>(sizeof(Header));
}

ArtDiskCache::Kept::~Kept() {
    if (map_) munmap(map_, length_);
}

ArtDiskCache::Kept::Kept(Kept&& o) noexcept { *this = std::move(o); }

ArtDiskCache::Kept& ArtDiskCache::Kept::operator=(Kept&& o) noexcept {
    if (this != &o) {
        if (map_) munmap(map_, length_);
        map_ = o.map_, length_ = o.length_, pixels_ = o.pixels_, width_ = o.width_, height_ = o.height_;
        unpacked_ = std::move(o.unpacked_);  // its buffer, and so pixels_, stays where it was
        o.map_ = nullptr, o.length_ = 0, o.pixels_ = nullptr, o.width_ = o.height_ = 0;
        o.unpacked_.clear();
    }
    return *this;
}

ArtDiskCache::Kept ArtDiskCache::Load(const std::string& id, int width, int height, float scale) const {
    Kept k;
    if (folder_.empty()) return k;
    const int fd = open(PathOf(id, width, height, scale).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return k;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(sizeof(Header))) {
        const size_t length = static_cast<size_t>(st.st_size);
        // The pages come in at once, in one go, rather than one fault at a time.
        void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map != MAP_FAILED) {
            k.map_ = map, k.length_ = length;
            Header h{};
            std::memcpy(&h, map, sizeof h);
            const auto* px = static_cast<const uint8_t*>(map) + sizeof h;
            const size_t bytes = length - sizeof h;
            const bool sized = h.width > 0 && h.height > 0 && h.width <= 16384 && h.height <= 16384;
            const size_t count = static_cast<size_t>(h.width) * h.height;
            // The size must be exactly the header's: a cut or longer file is not a kept picture.
            const bool raw = sized && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && bytes == count * 4;
            const bool runs = sized && std::memcmp(h.magic, kRunsMagic, sizeof kRunsMagic) == 0;
            if ((raw || runs) && Checksum(px, bytes) == h.checksum) {
                if (raw) {
                    k.pixels_ = reinterpret_cast<const uint32_t*>(px);
                } else if (Unpack(px, bytes, count, k.unpacked_)) {
                    k.pixels_ = k.unpacked_.data();
                    munmap(map, length);  // the pixels are the unpacked copy's
                    k.map_ = nullptr, k.length_ = 0;
                }
                if (k.pixels_) k.width_ = static_cast<int>(h.width), k.height_ = static_cast<int>(h.height);
            }
        }
    }
    close(fd);
    if (!k.pixels_) k = Kept{};
    return k;
}

bool ArtDiskCache::Save(const std::string& id, int width, int height, float scale, int outW, int outH,
                        const std::vector<uint32_t>& argb) const {
    if (folder_.empty() || outW <= 0 || outH <= 0 || argb.size() != static_cast<size_t>(outW) * outH) return false;
    const std::string path = PathOf(id, width, height, scale);
    // Written aside and renamed into place: a reader never sees half a file.
    const std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const std::vector<uint32_t> runs = packing_ == Packing::kRuns ? Runs(argb) : std::vector<uint32_t>();
    const std::vector<uint32_t>& words = runs.empty() ? argb : runs;
    Header h{};
    std::memcpy(h.magic, runs.empty() ? kMagic : kRunsMagic, sizeof kMagic);
    h.width = static_cast<uint32_t>(outW), h.height = static_cast<uint32_t>(outH);
    const size_t bytes = words.size() * 4;
    h.checksum = Checksum(reinterpret_cast<const uint8_t*>(words.data()), bytes);
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(words.data(), 1, bytes, f) == bytes;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

std::string ArtDiskCache::DefaultRoot() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/quillory/art";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.cache/quillory/art";
    return {};
}

std::string ArtDiskCache::CurrentVersion() {
    std::string v = "v" + std::to_string(kArtVersion) + "-" + QUILLORY_VERSION;
#if defined(__linux__)
    // This build of the program: its size and when it was written.
    struct stat st {};
    if (stat("/proc/self/exe", &st) == 0)
        v += "-" + std::to_string(static_cast<long long>(st.st_size)) + "-" +
             std::to_string(static_cast<long long>(st.st_mtime));
#endif
    return v;
}

}  // namespace desktop
