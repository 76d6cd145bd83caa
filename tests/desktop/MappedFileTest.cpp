/*
 * Checks that an open mapped file gives back exactly the bytes on disk, and that a refused or
 * closed one holds nothing. Each test writes its inputs into a folder of its own, opens them by
 * path and compares what is held with what was written. The folder is made afresh before each test
 * and removed after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "art/MappedFile.h"

namespace {

namespace fs = std::filesystem;

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs going on at once out of each other's folders.
        dir_ = fs::temp_directory_path() / ("quillory-mapped-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller can open the path.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string Bytes(const art::MappedFile& f) {
        return std::string(reinterpret_cast<const char*>(f.data()), f.size());
    }
    fs::path dir_;
};

TEST_F(MappedFileTest, HoldsTheWholeFileAndNothingForWhatCannotBeRead) {
    // The length is given because the literal holds zeros. The first hex escape takes the f as
    // well, so the count is 1 + 1 + 3 + 1 + 1 + 4 = 11.
    const std::string binary("\0\x01font\xff\0tail", 11);
    const std::string big(3 * 4096 + 17, 'q');  // more than one page, not a whole number of them
    struct Case {
        const char* what;
        std::string path;
        bool opens;
        std::string bytes;
    } cases[] = {
        {"bytes with zeros in them", Write("bin", binary), true, binary},
        {"several pages", Write("big", big), true, big},
        {"an empty file", Write("empty", ""), false, ""},
        {"a missing file", (dir_ / "missing").string(), false, ""},
        {"a folder", dir_.string(), false, ""},
    };
    for (const Case& c : cases) {
        art::MappedFile f;
        EXPECT_EQ(f.Open(c.path), c.opens) << c.what;
        EXPECT_EQ(f.size(), c.bytes.size()) << c.what;
        EXPECT_EQ(f.empty(), c.bytes.empty()) << c.what;
        if (f.size() == c.bytes.size()) {
            EXPECT_EQ(Bytes(f), c.bytes) << c.what;
        }
    }
}

TEST_F(MappedFileTest, OpeningAgainReplacesWhatWasHeld) {
    art::MappedFile f;
    ASSERT_TRUE(f.Open(Write("a", "first file")));
    // There is no Close in between: 10 bytes give way to 6, so a leftover tail would show.
    ASSERT_TRUE(f.Open(Write("b", "second")));
    EXPECT_EQ(Bytes(f), "second");
    // A failed open leaves nothing of the earlier file behind.
    EXPECT_FALSE(f.Open((dir_ / "missing").string()));
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(f.size(), 0u);
    ASSERT_TRUE(f.Open(Write("c", "third")));
    f.Close();
    EXPECT_TRUE(f.empty());
}

}  // namespace
