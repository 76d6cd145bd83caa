// The daily reminder: scheduled for the next 17:00 on going to the background, cancelled at start
// and on coming back.
#include "ScreensFixture.h"
#include "screens/NotificationScript.h"

namespace screenstest {
namespace {

class ReminderTest : public ScreensTest {
protected:
    // Cancelled reminders stay in this list with their flag set, so its size counts what was ever
    // scheduled in this app, not what is still pending.
    const std::vector<headless::ScheduledNotification>& Sent() { return P().notifications().Scheduled(); }
    int Cancels() { return P().notifications().cancelAllCount; }
};

// The delay always lies between 1 and 86400 seconds. At exactly 17:00:00 it is a full day, not
// zero, and one second later it is 86399. From 23:30 it is 17.5 hours, 63000 seconds.
TEST_F(ReminderTest, DelayToTheNextFivePm) {
    struct Case {
        int h, m, s;
        int64_t delay;
    };
    const Case cases[] = {
        {16, 0, 0, 3600}, {16, 59, 59, 1}, {17, 0, 0, 86400}, {23, 30, 0, 63000}, {0, 0, 0, 61200}, {17, 0, 1, 86399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s));
        NewApp();
        Launch();
        // The clock has to be set before going to the background, because the delay is worked out
        // at that moment.
        P().app().SetClock({2026, 3, 14, c.h, c.m, c.s});
        P().GoToBackground();
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].delaySeconds, c.delay);
        EXPECT_EQ(Sent()[0].title, "Quillory");
        EXPECT_EQ(Sent()[0].text, "Relax and play some Quillory.");
        EXPECT_EQ(Sent()[0].color, (engine::Color{0, 0, 1, 1}));
        EXPECT_FALSE(Sent()[0].smallIcon.empty());
        EXPECT_FALSE(Sent()[0].cancelled);
    }
}

// The count is already 1 before Launch, since the fixture's app has started by then. Launch itself
// adds none: the return makes it 2 and the relaunch 3.
TEST_F(ReminderTest, CancelledAtStartAndOnReturn) {
    // A reminder left pending by the last run is cancelled when the app starts.
    EXPECT_EQ(Cancels(), 1);
    Launch();
    P().GoToBackground();
    ASSERT_EQ(Sent().size(), 1u);
    P().Advance(30);  // time passes in the background
    P().ComeToForeground();
    EXPECT_EQ(Cancels(), 2);
    EXPECT_TRUE(Sent()[0].cancelled);
    app->Relaunch();
    EXPECT_EQ(Cancels(), 3);
}

// Only a missing value or exactly 1 schedules the reminder; 2 counts as off, so the setting is not
// a plain non-zero test.
TEST_F(ReminderTest, TheSettingDecides) {
    struct Case {
        const char* what;
        int notif;  // -1: never stored
        bool scheduled;
    };
    const Case cases[] = {
        {"never stored", -1, true}, {"on", 1, true}, {"off", 0, false}, {"any other value", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        // Stored before Launch; -1 skips the write so that the key is really absent.
        if (c.notif >= 0) Prefs().SetInt("Notif", c.notif);
        Launch();
        P().GoToBackground();
        EXPECT_EQ(Sent().size(), c.scheduled ? 1u : 0u);
        const int cancels = Cancels();
        P().ComeToForeground();
        EXPECT_EQ(Cancels(), cancels + 1);  // coming back cancels whatever the setting
    }
}

TEST_F(ReminderTest, TurnedOffInSettingsTakesEffectAtTheNextBackground) {
    Launch();
    P().GoToBackground();
    P().ComeToForeground();
    Tap(Ctx().homePopup, "SettingsBtn");
    Tap(Ctx().settingPopup, "Toggle3");
    // The fallback of -1 shows that a 0 was written, not merely missing.
    EXPECT_EQ(Prefs().GetInt("Notif", -1), 0);
    P().GoToBackground();
    // Still one: the entry from the first trip, already cancelled on return. The second trip added
    // nothing.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(Sent()[0].cancelled);
}

// The target hour wraps modulo 24 in both directions, so -7 reads as 17 too. Midnight asked for at
// midnight gives a whole day.
TEST(ReminderDelay, HoursOutsideTheClockStayWithinADay) {
    EXPECT_EQ(quillory::NotificationScript::DelayUntil(17, 16, 0, 0), 3600);
    EXPECT_EQ(quillory::NotificationScript::DelayUntil(41, 16, 0, 0), 3600);  // 41 reads as 17
    EXPECT_EQ(quillory::NotificationScript::DelayUntil(-7, 16, 0, 0), 3600);
    EXPECT_EQ(quillory::NotificationScript::DelayUntil(0, 0, 0, 0), 86400);
}

}  // namespace
}  // namespace screenstest
