/*
 * Checks which data folder is chosen from XDG_DATA_HOME and HOME, and that it is created along
 * with missing parents. The first test points HOME into a temporary folder, varies XDG_DATA_HOME
 * per case, and compares both the returned path and the disk. The environment is shared by the
 * whole process, so ScopedEnv restores it on leaving scope. The second test calls EnsureDir
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/DataDir.h"
#include "store/TempDir.h"

namespace {

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied at once, since the setenv or unsetenv in Apply may invalidate getenv's pointer.
        // An unset variable leaves old_ without a value, so the destructor unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Not copied: the name must outlive this object, as string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataDirTest, FollowsXdgDataHomeThenHome) {
    TempDir dir;
    const std::string home = dir.File("home");
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"xdg with missing parents", dir.File("xdg/deeper"), dir.File("xdg/deeper/quillory")},
        {"xdg with a trailing slash", dir.File("xdg2") + "/", dir.File("xdg2/quillory")},
        {"xdg unset", std::nullopt, home + "/.local/share/quillory"},
        {"xdg empty", std::string(), home + "/.local/share/quillory"},
        {"xdg relative, which the rules say to ignore", std::string("relative/data"), home + "/.local/share/quillory"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(platform::DefaultDataDir(), c.expected) << c.name;
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.name;
    }
    // Ignoring the relative path also means creating nothing under the working directory.
    EXPECT_FALSE(std::filesystem::exists("relative/data"));
}

TEST(DataDirTest, EnsureDirTellsWhetherTheFolderIsThere) {
    TempDir dir;
    // The temporary stream closes when this statement ends, so the file exists before the checks.
    std::ofstream(dir.File("file")) << "plain";
    EXPECT_TRUE(platform::EnsureDir(dir.Path()));
    EXPECT_TRUE(platform::EnsureDir(dir.File("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b/c")));
    EXPECT_FALSE(platform::EnsureDir(dir.File("file")));
    EXPECT_FALSE(platform::EnsureDir(dir.File("file/under")));
    EXPECT_FALSE(platform::EnsureDir(""));
}
