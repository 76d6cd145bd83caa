/*
 * Checks a disk cache that keeps drawn pictures as 32-bit pixel words, so that later frames can
 * read them instead of drawing them again. Save writes a file found by id, size, density and
 * version, and Load gives back the pixels or an empty result when the file is absent or damaged.
 * The tests compare raw and run-packed files, break files in several ways, and finally render
 * whole frames with and without the cache. Fixture tests work in a folder of their own, while the
 * last test changes the process environment and restores it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DesktopTestSupport.h"
#include "backends/desktop/ArtDiskCache.h"
#include "backends/desktop/OffscreenFrame.h"
#include "backends/desktop/ScreenshotSession.h"
#include "backends/desktop/TextureCache.h"

namespace {

namespace fs = std::filesystem;
using desktop::ArtDiskCache;

class ArtCacheTest : public ::testing::Test {
protected:
    ArtCacheTest() {
        // Process id and test name keep test processes that run at the same time out of each
        // other's folders. The folder is also cleared up front, since an aborted run may have left
        // files under the same name.
        root = (fs::temp_directory_path() / ("quillory-art-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        fs::remove_all(root);
    }
    ~ArtCacheTest() override { fs::remove_all(root); }
    std::string root;
};

TEST_F(ArtCacheTest, KeepsPicturesByIdSizeAndDensity) {
    const ArtDiskCache cache(root, "v1");
    // Six words fill 3 by 2. The last check offers the same six as a 2 by 2 picture, which needs
    // four, and Save has to return false.
    const std::vector<uint32_t> px{0xff102030, 0x80ffffff, 0x00000000, 0xffabcdef, 1, 2};
    EXPECT_TRUE(cache.Load("face/0/12", 3, 2, 1.0f).empty());
    ASSERT_TRUE(cache.Save("face/0/12", 3, 2, 1.0f, 3, 2, px));
    const ArtDiskCache::Kept k = cache.Load("face/0/12", 3, 2, 1.0f);
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(k.width(), 3);
    EXPECT_EQ(k.height(), 2);
    EXPECT_EQ(std::vector<uint32_t>(k.pixels(), k.pixels() + 6), px);
    // Another size, density or id is another picture.
    EXPECT_TRUE(cache.Load("face/0/12", 3, 2, 1.5f).empty());
    EXPECT_TRUE(cache.Load("face/0/12", 4, 2, 1.0f).empty());
    EXPECT_TRUE(cache.Load("face/0/13", 3, 2, 1.0f).empty());
    // Pixels that do not match the size are refused.
    EXPECT_FALSE(cache.Save("back/0", 2, 2, 1.0f, 2, 2, px));
}

TEST_F(ArtCacheTest, PackedAsRunsAPictureReadsBackTheSameAndOnlyRunsAreSmaller) {
    const ArtDiskCache packed(root, "v1", ArtDiskCache::Packing::kRuns);
    const ArtDiskCache raw(root, "v1");  // the same folder: either kind of file reads in both
    auto rows = [](int w, int h) {       // a panel: one colour a row, a border column of another
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        // With w = 64, pixel 0 is the border and pixels 1 to 63 share one colour, then pixel 64
        // starts the next row with the border again. That makes two runs a row, 96 for 48 rows.
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = i % static_cast<size_t>(w) == 0 ? 0x80000000u : 0xff000000u + static_cast<uint32_t>(i / w);
        return px;
    };
    auto noise = [](int w, int h) {  // a felt: no two neighbours alike
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        uint32_t x = 12345;
        // The fixed seed gives the same pixels in every run, and unsigned arithmetic wraps on
        // overflow by definition.
        for (uint32_t& p : px) p = x = x * 1664525u + 1013904223u;
        return px;
    };
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint32_t> px;
        bool smaller;  // written as runs
    };
    // A pair takes two words, and packing is expected only when the pairs need less than half the
    // raw words. Two runs of four need 4 words against 8, exactly half, and stay raw; two runs of
    // five need 4 against 10 and are packed.
    const Case cases[] = {
        {"one colour", 300, 200, std::vector<uint32_t>(300 * 200, 0xff204030), true},
        {"rows and a border", 64, 48, rows(64, 48), true},
        {"noise", 64, 48, noise(64, 48), false},
        {"one pixel", 1, 1, {0xff010203}, false},
        // Runs of two: the pairs would take exactly the raw size.
        {"runs of two", 4, 1, {7, 7, 9, 9}, false},
        {"runs of three", 6, 1, {7, 7, 7, 9, 9, 9}, false},
        {"runs of four", 8, 1, {7, 7, 7, 7, 9, 9, 9, 9}, false},
        {"runs of five", 10, 1, {7, 7, 7, 7, 7, 9, 9, 9, 9, 9}, true},
    };
    for (const Case& c : cases) {
        // The id is the same for all cases, so the two 64 by 48 pictures share a path and the
        // later Save has to replace the earlier file.
        ASSERT_TRUE(packed.Save("ui/panel", c.w, c.h, 3.0f, c.w, c.h, c.px)) << c.what;
        const auto bytes = fs::file_size(packed.PathOf("ui/panel", c.w, c.h, 3.0f));
        // A raw file holds 24 bytes besides its pixels, at 4 bytes a pixel: 300 by 200 comes to
        // 240024.
        const auto rawBytes = 24 + c.px.size() * 4;
        EXPECT_EQ(bytes < rawBytes, c.smaller) << c.what << ": " << bytes << " bytes";
        for (const ArtDiskCache* cache : {&packed, &raw}) {
            ArtDiskCache::Kept k = cache->Load("ui/panel", c.w, c.h, 3.0f);
            const ArtDiskCache::Kept moved = std::move(k);  // an unpacked picture moves with its pixels
            ASSERT_FALSE(moved.empty()) << c.what;
            EXPECT_EQ(moved.width(), c.w);
            EXPECT_EQ(moved.height(), c.h);
            EXPECT_EQ(std::vector<uint32_t>(moved.pixels(), moved.pixels() + c.px.size()), c.px) << c.what;
        }
    }
    // A cache that writes raw words never packs, so the desktop reads its pictures in place.
    const std::vector<uint32_t> flat(300 * 200, 0xff204030);
    // The same single-colour picture that the packing cache shrinks above must keep its full raw
    // size here.
    ASSERT_TRUE(raw.Save("bg/0", 300, 200, 1.0f, 300, 200, flat));
    EXPECT_EQ(fs::file_size(raw.PathOf("bg/0", 300, 200, 1.0f)), 24 + flat.size() * 4);
}

TEST_F(ArtCacheTest, ADamagedFileReadsAsMissing) {
    // Rows of one colour each: raw, and as 64 runs when packed.
    std::vector<uint32_t> px(64 * 64);
    // Dividing by 64 gives the row number, so there are 64 colours with 64 pixels each.
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xff336600u + static_cast<uint32_t>(i / 64);
    for (const auto packing : {ArtDiskCache::Packing::kRaw, ArtDiskCache::Packing::kRuns}) {
        const ArtDiskCache cache(root, "v1", packing);
        struct Damage {
            const char* what;
            void (*apply)(const std::string& path);
        };
        const Damage damages[] = {
            {"a changed pixel",
             [](const std::string& p) {
                 std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                 // Byte 100 lies inside both kinds of file: raw has 24 + 4096 * 4 = 16408 bytes,
                 // and 64 pairs make 24 + 512 = 536. The length stays the same, so only a check of
                 // the content can notice this change.
                 f.seekp(100);
                 f.put('\x01');
             }},
            {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 5); }},
            {"longer", [](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "xx"; }},
            {"a wrong header",
             [](const std::string& p) {
                 // Opening for both input and output keeps the existing file, so just its first
                 // eight bytes change and its length does not.
                 std::ofstream(p, std::ios::in | std::ios::out | std::ios::binary) << "NOTOURS!";
             }},
            {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
        };
        for (const Damage& d : damages) {
            // Saving again repairs what the previous damage did, and the Load after it proves the
            // file was good before it is broken anew.
            ASSERT_TRUE(cache.Save("ui/panel", 64, 64, 2.0f, 64, 64, px));
            ASSERT_FALSE(cache.Load("ui/panel", 64, 64, 2.0f).empty());
            d.apply(cache.PathOf("ui/panel", 64, 64, 2.0f));
            EXPECT_TRUE(cache.Load("ui/panel", 64, 64, 2.0f).empty()) << d.what;
        }
    }
}

TEST_F(ArtCacheTest, OpeningAVersionRemovesTheArtOfOthers) {
    const std::vector<uint32_t> px{1, 2, 3, 4};
    {
        const ArtDiskCache old(root, "v1-old");
        ASSERT_TRUE(old.Save("bg/0", 2, 2, 1.0f, 2, 2, px));
    }
    // Constructing the cache is enough to delete the other version's folder; no Save or Load has
    // to come first.
    const ArtDiskCache now(root, "v2-new");
    EXPECT_FALSE(fs::exists(fs::path(root) / "v1-old"));
    EXPECT_TRUE(now.Load("bg/0", 2, 2, 1.0f).empty());
    // A folder that cannot be made leaves the cache off: nothing is read or written.
    const ArtDiskCache none("/proc/quillory-cannot-be-here", "v1");
    EXPECT_FALSE(none.Save("bg/0", 2, 2, 1.0f, 2, 2, px));
    EXPECT_TRUE(none.Load("bg/0", 2, 2, 1.0f).empty());
}

TEST_F(ArtCacheTest, PicturesReadBackDrawTheSameFrameAndADamagedOneIsDrawnAgain) {
    desktop::ScreenshotSession session(desktoptest::FontDir(), platform::AppSettings{});
    session.SetScreenSize(1280, 720);
    ASSERT_EQ(session.RunScript("advance 2\n"), 0);  // the home screen
    const art::SpriteLibrary lib(desktoptest::Fonts());
    for (const auto packing : {ArtDiskCache::Packing::kRaw, ArtDiskCache::Packing::kRuns}) {
        // Without this the second pass would find the raw files of the first, which either packing
        // can read, and would never write packed ones.
        fs::remove_all(root);
        const ArtDiskCache cache(root, ArtDiskCache::CurrentVersion(), packing);
        auto frame = [&](bool useCache) {
            // A new frame object for each call means that no textures carry over in it, so
            // pictures are either drawn or come from the disk cache. The scene's time does not
            // move between calls, which makes the pixels comparable.
            desktop::OffscreenFrame f(1280, 720, lib, desktoptest::Fonts());
            if (useCache) f.textures().SetDiskCache(&cache);
            f.Render(session.scene(), session.scene().time());
            return f.Pixels();
        };
        const auto drawn = frame(false);
        EXPECT_EQ(frame(true), drawn);  // drawn, and kept
        const std::string table = cache.PathOf("bg/0", 1280, 720, 1.0f);
        ASSERT_TRUE(fs::exists(table));
        EXPECT_EQ(frame(true), drawn);  // read back
        // Cuts the stored background short, so the next frame has to notice the damage and draw it
        // instead of showing a broken picture.
        fs::resize_file(table, 100);
        EXPECT_EQ(frame(true), drawn);  // drawn again
        // The redrawn picture must also have replaced the damaged file, otherwise it would be
        // drawn again on each start.
        EXPECT_FALSE(cache.Load("bg/0", 1280, 720, 1.0f).empty());
    }
}

TEST(ArtCacheFolder, IsTheUsersCacheFolder) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. The pointer itself is
    // used later only to tell a variable that was set from one that was not.
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_CACHE_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(ArtDiskCache::DefaultRoot(), "/tmp/somewhere/quillory/art");
    // A relative folder is not one: the home folder's cache instead.
    setenv("XDG_CACHE_HOME", "relative/not/allowed", 1);
    // Where HOME is not set there is no expected path to compare with, so the check is left out.
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(ArtDiskCache::DefaultRoot(), std::string(home) + "/.cache/quillory/art");
    }
    if (xdg)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    // The version text contains the art version number, so raising that number changes the folder
    // name and makes the next start drop the old pictures.
    EXPECT_NE(ArtDiskCache::CurrentVersion().find("v" + std::to_string(ArtDiskCache::kArtVersion)), std::string::npos);
}

}  // namespace
