/*
 * Drives an event logger against a real temporary folder and against an in-memory key-value store,
 * then reads back what was stored. The fixture's application and clock supply the timestamps, so
 * whole lines can be compared exactly. The rotation tests measure one line with the logger's own
 * static formatter and derive their event counts and limits from it, so they rely on the writer
 * and that formatter agreeing. Failure is observed through a flag on the logger and through log
 * entries captured by the recorder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDevices.h"
#include "platform/KeyValueFiles.h"
#include "services/LocalAnalytics.h"
#include "services/TempDir.h"

using services::LocalAnalytics;

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class Analytics : public ::testing::Test {
protected:
    Analytics() { app.SetClock({2026, 12, 23, 16, 5, 9}); }
    // clock and rec come before app and log, which are built from them; members are initialised in
    // declaration order.
    double clock = 0;
    headless::Recorder rec;
    headless::HeadlessApplication app{rec, clock};
    headless::HeadlessLog log{rec};
    TempDir dir;
};

TEST_F(Analytics, EveryEventIsOneJsonLineWithTimeNameAndTypedParametersInOrder) {
    LocalAnalytics a(dir.path(), app, log);
    a.LogEvent("game_start");
    clock = 61;  // the local time moves on with the app's clock
    // A quote, a backslash and a newline must come out as two-character escapes, or the event
    // would spill over several lines. An empty string is still written, 0.0 prints as 0 and 1.0e-7
    // as 1e-07.
    a.LogEvent("ad_impression", {{"ad_platform", std::string("ironSource")},
                                 {"ad_source", std::string("ho\"use\\\n")},
                                 {"ad_unit_name", std::string("")},
                                 {"value", 0.0},
                                 {"big", 1.0e-7}});
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl"),
              (std::vector<std::string>{R"({"time":"2026-12-23T16:05:09","name":"game_start","parameters":[]})",
                                        R"({"time":"2026-12-23T16:06:10","name":"ad_impression","parameters":[)"
                                        R"({"name":"ad_platform","type":"string","value":"ironSource"},)"
                                        R"({"name":"ad_source","type":"string","value":"ho\"use\\\n"},)"
                                        R"({"name":"ad_unit_name","type":"string","value":""},)"
                                        R"({"name":"value","type":"double","value":0},)"
                                        R"({"name":"big","type":"double","value":1e-07}]})"}));
    EXPECT_FALSE(a.WriteFailed());
    // The player's play is the owner's alone, whatever the umask.
    EXPECT_EQ(std::filesystem::status(dir / "analytics.jsonl").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A second instance (the next launch) appends to the same file.
    LocalAnalytics again(dir.path(), app, log);
    again.LogEvent("game_end");
    // Two events from the first instance plus one from the second: opening must not truncate the
    // file.
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl").size(), 3u);
}

TEST_F(Analytics, TheFileRotatesAtOneMebibyteKeepingOneOldFile) {
    LocalAnalytics a(dir.path(), app, log);
    const std::string filler(180, 'x');
    // The newline counts towards the file size. The clock stands still in this test, so equal
    // events give lines of equal length.
    const std::string line = LocalAnalytics::Line(app.Now(), "move_made", {{"pad", filler}}) + "\n";
    // Rounding down gives the number of lines that still fit. A line here is 287 bytes, so 1048576
    // / 287 gives 3653 lines or 1048411 bytes, and one more would make 1048698. card_draw is as
    // long as move_made, so its line is the one that overflows.
    const size_t perFile = LocalAnalytics::kRotateBytes / line.size();
    for (size_t i = 0; i < perFile; ++i) a.LogEvent("move_made", {{"pad", filler}});
    EXPECT_FALSE(std::filesystem::exists(a.OldPath()));
    a.LogEvent("card_draw", {{"pad", filler}});  // this one would pass 1 MiB: it starts a new file
    ASSERT_TRUE(std::filesystem::exists(a.OldPath()));
    EXPECT_EQ(std::filesystem::file_size(a.OldPath()), perFile * line.size());
    EXPECT_LE(std::filesystem::file_size(a.OldPath()), LocalAnalytics::kRotateBytes);
    const auto current = ReadLines(a.Path());
    ASSERT_EQ(current.size(), 1u);
    EXPECT_NE(current[0].find("card_draw"), std::string::npos);

    // The next rotation replaces the old file: only one is kept.
    for (size_t i = 0; i < perFile; ++i) a.LogEvent("undo_action", {{"pad", filler}});
    const auto old = ReadLines(a.OldPath());
    ASSERT_FALSE(old.empty());
    // Starting with card_draw shows that the move_made lines were replaced, not added to.
    EXPECT_NE(old.front().find("card_draw"), std::string::npos);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

TEST_F(Analytics, AWriteFailureIsLoggedOnceAndNothingStops) {
    // The data folder is a file: nothing can be written under it.
    std::ofstream(dir / "not-a-folder") << "x";
    LocalAnalytics a(dir / "not-a-folder", app, log);
    for (int i = 0; i < 5; ++i) a.LogEvent("move_made");
    EXPECT_TRUE(a.WriteFailed());
    size_t errors = 0;
    // rfind with position 0 is a prefix test, so what follows the phrase in the message does not
    // matter. Five failed events must leave one such entry.
    for (const auto& r : rec.OfKind("log"))
        if (r.detail.rfind("error: Analytics events are not being saved", 0) == 0) ++errors;
    EXPECT_EQ(errors, 1u);
}

// The browser game's log: the same lines in the same two files, kept in the browser's storage.
TEST_F(Analytics, InTheBrowsersStorageTheLinesRotateAndTheNewestSurviveAFullStore) {
    // A store with a byte quota that counts keys as well as values. A refused Set leaves the
    // earlier value as it was.
    struct Storage : platform::KeyValueStore {
        bool Get(const std::string& key, std::string& value) override {
            const auto it = items.find(key);
            if (it == items.end()) return false;
            value = it->second;
            return true;
        }
        bool Set(const std::string& key, const std::string& value) override {
            // Adds up the size the store would have after the write; the value being replaced is
            // left out of the sum.
            size_t used = key.size() + value.size();
            for (const auto& [k, v] : items) used += k == key ? 0 : k.size() + v.size();
            if (used > quota) return false;
            items[key] = value;
            return true;
        }
        void Remove(const std::string& key) override { items.erase(key); }
        std::map<std::string, std::string> items;
        size_t quota = SIZE_MAX;
    } storage;
    platform::KeyValueFiles files(storage, "q/");
    auto lines = [&](const std::string& name) {
        // Clamped at zero before the cast, as a negative size would turn into a huge length.
        std::string text(static_cast<size_t>(std::max<int64_t>(files.Size(name), 0)), '\0');
        files.Read(name, 0, text.data(), text.size());
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const std::string line = LocalAnalytics::Line(app.Now(), "move_made", {}) + "\n";
    // The limit is exactly ten lines: the tenth event ends on it without rotating, the eleventh
    // goes over.
    const uint64_t rotate = 10 * line.size();
    {
        LocalAnalytics a(files, app, log, rotate);
        for (int i = 0; i < 10; ++i) a.LogEvent("move_made");
    }
    LocalAnalytics a(files, app, log, rotate);  // the page was reloaded
    EXPECT_EQ(lines(LocalAnalytics::kFileName).size(), 10u);
    a.LogEvent("card_draw");
    EXPECT_EQ(lines(a.OldPath()).size(), 10u);
    EXPECT_EQ(lines(a.Path()), (std::vector<std::string>{LocalAnalytics::Line(app.Now(), "card_draw", {})}));

    // With no room for a copy beside the old file, the old file gives way to the newest events.
    for (int i = 0; i < 9; ++i) a.LogEvent("move_made");
    size_t used = 0;
    for (const auto& [k, v] : storage.items) used += k.size() + v.size();
    // Both files now hold ten lines, about 660 bytes of text each, so 200 spare bytes cannot take
    // another copy during the rotation.
    storage.quota = used + 200;
    a.LogEvent("hole_end");
    EXPECT_EQ(lines(a.Path()), (std::vector<std::string>{LocalAnalytics::Line(app.Now(), "hole_end", {})}));
    EXPECT_FALSE(a.WriteFailed());
    // Now even replacing a value is refused, so giving up the old file no longer helps and the
    // failure flag must be set.
    storage.quota = 0;
    a.LogEvent("undo_action");
    a.LogEvent("undo_action");
    EXPECT_TRUE(a.WriteFailed());
}

}  // namespace
