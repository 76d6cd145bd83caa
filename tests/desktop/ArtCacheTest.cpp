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

TEST_F(ArtCacheTest, ADamagedFileReadsAsMissing) {
    const ArtDiskCache cache(root, "v1");
    const std::vector<uint32_t> px(64 * 64, 0xff336699);
    struct Damage {
        const char* what;
        void (*apply)(const std::string& path);
    };
    const Damage damages[] = {
        {"a changed pixel",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);
             f.put('\x01');
         }},
        {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 5); }},
        {"longer", [](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "xx"; }},
        {"a wrong header",
         [](const std::string& p) { std::ofstream(p, std::ios::in | std::ios::out | std::ios::binary) << "NOTOURS!"; }},
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
    };
    for (const Damage& d : damages) {
        ASSERT_TRUE(cache.Save("ui/panel", 64, 64, 2.0f, 64, 64, px));
        ASSERT_FALSE(cache.Load("ui/panel", 64, 64, 2.0f).empty());
        d.apply(cache.PathOf("ui/panel", 64, 64, 2.0f));
        EXPECT_TRUE(cache.Load("ui/panel", 64, 64, 2.0f).empty()) << d.what;
    }
}

TEST_F(ArtCacheTest, OpeningAVersionRemovesTheArtOfOthers) {
    const std::vector<uint32_t> px{1, 2, 3, 4};
    {
        const ArtDiskCache old(root, "v1-old");
        ASSERT_TRUE(old.Save("bg/0", 2, 2, 1.0f, 2, 2, px));
    }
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
    const ArtDiskCache cache(root, ArtDiskCache::CurrentVersion());
    auto frame = [&](bool useCache) {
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
    fs::resize_file(table, 100);
    EXPECT_EQ(frame(true), drawn);  // drawn again
    EXPECT_FALSE(cache.Load("bg/0", 1280, 720, 1.0f).empty());
}

TEST(ArtCacheFolder, IsTheUsersCacheFolder) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_CACHE_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(ArtDiskCache::DefaultRoot(), "/tmp/somewhere/quillory/art");
    // A relative folder is not one: the home folder's cache instead.
    setenv("XDG_CACHE_HOME", "relative/not/allowed", 1);
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(ArtDiskCache::DefaultRoot(), std::string(home) + "/.cache/quillory/art");
    }
    if (xdg)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    EXPECT_NE(ArtDiskCache::CurrentVersion().find("v" + std::to_string(ArtDiskCache::kArtVersion)), std::string::npos);
}

}  // namespace
