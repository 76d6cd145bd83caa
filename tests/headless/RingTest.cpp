// The recorder and the analytics fake keep only their newest entries, and the dumps say how many
// of each fell out.
#include <gtest/gtest.h>

#include <string>

#include "JsonCheck.h"
#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"

namespace {

// With room for three, "four" pushes out "one" (a sound) and "five" pushes out "two" (a log),
// which leaves three, four and five and one drop for each kind.
TEST(Rings, TheRecorderKeepsTheNewestEntriesAndCountsTheRestByKind) {
    headless::Recorder rec;
    rec.SetCapacity(3);
    rec.Add("sound", "one");
    rec.Add("log", "two");
    rec.Add("sound", "three");
    EXPECT_EQ(rec.Dropped("sound"), 0u);
    rec.Add("sound", "four");
    rec.Add("log", "five");
    ASSERT_EQ(rec.All().size(), 3u);
    EXPECT_EQ(rec.All().front().detail, "three");
    EXPECT_EQ(rec.All().back().detail, "five");
    EXPECT_EQ(rec.Dropped("sound"), 1u);
    EXPECT_EQ(rec.Dropped("log"), 1u);
    EXPECT_EQ(rec.Count("sound", "four"), 1u);
    // "three" and "four" go, both sounds, so the sound count rises from 1 to 3 while "five" stays.
    rec.SetCapacity(1);  // shrinking drops at once
    EXPECT_EQ(rec.All().size(), 1u);
    EXPECT_EQ(rec.Dropped("sound"), 3u);
    rec.SetCapacity(0);  // never less than one
    rec.Add("url", "six");
    EXPECT_EQ(rec.All().size(), 1u);
    // Clear resets the drop counts along with the entries.
    rec.Clear();
    EXPECT_EQ(rec.Dropped("sound"), 0u);
}

TEST(Rings, TheDumpsStateWhatWasDropped) {
    headless::HeadlessApp app;
    app.platform().StepFrame();
    headless::HeadlessAnalytics& analytics = app.platform().analytics();
    analytics.SetCapacity(2);
    for (const char* e : {"first", "second", "third", "fourth"}) analytics.LogEvent(e);
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"third", "fourth"}));
    EXPECT_EQ(analytics.Dropped(), 2u);
    const std::string a = headless::Dump(app, "analytics");
    EXPECT_EQ(headlesstest::JsonCheck::Problem(a), "");
    // The dropped count and the surviving events are matched as one piece, so their order in the
    // dump is checked too.
    EXPECT_NE(a.find("\"dropped\":2,\"events\":[{\"name\":\"third\"},{\"name\":\"fourth\"}]"), std::string::npos) << a;

    headless::Recorder& rec = app.platform().recorder();
    // Start-up may have recorded entries of its own; clearing them lets the counts below be exact.
    rec.Clear();
    rec.SetCapacity(2);
    // Five entries into two places: calls 0 to 2 fall out, which is the 3 under "sdk", and calls 3
    // and 4 remain.
    for (int i = 0; i < 5; ++i) rec.Add("sdk", "call " + std::to_string(i));
    const std::string r = headless::Dump(app, "recordings");
    EXPECT_EQ(headlesstest::JsonCheck::Problem(r), "");
    EXPECT_NE(r.find("\"dropped\":{\"sounds\":0,\"vibrations\":0,\"urls\":0,\"quit\":0,\"sdk\":3,\"log\":0}"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("call 4"), std::string::npos);
    EXPECT_EQ(r.find("call 2"), std::string::npos);
}

}  // namespace
