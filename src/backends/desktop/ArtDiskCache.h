#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Pictures the art code drew, kept on disk between runs so that a start shows them without
// drawing them again: one file a picture (its id, pixel size and pixel density in the name) in a
// folder of the art's version, with the size and a checksum in a header. A missing, short or
// damaged file reads as absent, and the picture is drawn and written again. Folders of other
// versions are removed when the cache opens.
class ArtDiskCache {
public:
    // How pictures are written. kRaw: the words as they are, read straight from the file's
    // pages. kRuns (for a cache in memory, as in the browser): a picture whose runs of equal
    // words take less than half its size (panels, buttons) is written as (count, word) pairs and
    // unpacked when read; any other is written raw. Either kind of file is read by both.
    enum class Packing { kRaw, kRuns };

    // `root`: the folder holding one folder a version.
    ArtDiskCache(std::string root, const std::string& version, Packing packing = Packing::kRaw);

    // A kept picture, read straight from the file's pages (no copy) or unpacked from its runs;
    // empty when there is none.
    class Kept {
    public:
        Kept() = default;
        ~Kept();
        Kept(Kept&& o) noexcept;
        Kept& operator=(Kept&& o) noexcept;
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        bool empty() const { return pixels_ == nullptr; }
        const uint32_t* pixels() const { return pixels_; }  // ARGB words, row by row
        int width() const { return width_; }
        int height() const { return height_; }

    private:
        friend class ArtDiskCache;
        void* map_ = nullptr;
        size_t length_ = 0;
        std::vector<uint32_t> unpacked_;
        const uint32_t* pixels_ = nullptr;
        int width_ = 0, height_ = 0;
    };
    Kept Load(const std::string& id, int width, int height, float scale) const;
    // Keeps the pixels; false when the file could not be written (the game goes on without it).
    bool Save(const std::string& id, int width, int height, float scale, int outW, int outH,
              const std::vector<uint32_t>& argb) const;

    // Whether a file is kept for the picture (its contents are checked only when read).
    bool Has(const std::string& id, int width, int height, float scale) const;
    const std::string& folder() const { return folder_; }
    // The file that holds a picture.
    std::string PathOf(const std::string& id, int width, int height, float scale) const;

    // $XDG_CACHE_HOME/quillory/art, else $HOME/.cache/quillory/art; empty when neither is set.
    static std::string DefaultRoot();
    // The version of the drawn art: the art's own number and the identity of this build of the
    // program, so a rebuilt program never shows pictures an older one drew.
    static std::string CurrentVersion();

    // Raise when the art code draws any picture differently.
    static constexpr int kArtVersion = 1;

private:
    std::string folder_;
    Packing packing_ = Packing::kRaw;
};

}  // namespace desktop
