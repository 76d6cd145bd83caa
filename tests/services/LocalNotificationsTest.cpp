/*
 * Checks that reminders wait for their delay, are shown by the poll that reaches their due time,
 * and go to the log when no desktop service can show them. The timing tests pass in a clock and a
 * presenter function, so they start no process and need no real waiting. The remaining tests write
 * small shell scripts to a temporary folder and exercise the search along PATH and the launch of
 * the program found there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDevices.h"
#include "services/LocalNotifications.h"
#include "services/TempDir.h"

using services::LocalNotifications;

namespace {

void WriteScript(const std::string& path, const std::string& body, mode_t mode = 0755) {
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // before it can be run.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), mode);
}

class Notifications : public ::testing::Test {
protected:
    // The presenter's return value tells the service whether the reminder was shown; false plays a
    // machine without a notification service. The lambdas capture the fixture, so the result must
    // not outlive it.
    LocalNotifications Make(bool serviceThere = true) {
        return LocalNotifications(
            log, [this] { return now; },
            [this, serviceThere](const std::string& title, const std::string& text) {
                if (serviceThere) shown.push_back(title + "|" + text);
                return serviceThere;
            });
    }
    size_t LogCount(const std::string& line) { return rec.Count("log", line); }
    double now = 1000;
    std::vector<std::string> shown;
    headless::Recorder rec;
    headless::HeadlessLog log{rec};
};

TEST_F(Notifications, AReminderIsShownWhenItsDelayHasPassedAndNotBefore) {
    LocalNotifications n = Make();
    n.SendWithAppIcon(3600, "Quillory", "Relax and play some Quillory.", {0, 0, 1, 1}, "bell");
    // Sent at 1000 with a delay of 3600, the reminder is due at 4600. A poll at 4599 shows nothing
    // and one at exactly 4600 does.
    n.Poll(1000 + 3599);
    EXPECT_TRUE(shown.empty());
    n.Poll(1000 + 3600);
    EXPECT_EQ(shown, std::vector<std::string>{"Quillory|Relax and play some Quillory."});
    EXPECT_EQ(LogCount("Reminder shown: Quillory"), 1u);
    n.Poll(1000 + 90000);
    EXPECT_EQ(shown.size(), 1u);  // once only
}

TEST_F(Notifications, CancelAllRemovesEveryPendingReminderAndOrderFollowsDueTime) {
    LocalNotifications n = Make();
    n.SendWithAppIcon(50, "late", "", {}, "");
    n.SendWithAppIcon(10, "early", "", {}, "");
    n.CancelAll();
    n.Poll(1e9);
    EXPECT_TRUE(shown.empty());
    // Queued in the wrong order on purpose: due at 1050 and 1010, both are shown by one poll, the
    // earlier one first.
    n.SendWithAppIcon(50, "late", "", {}, "");
    n.SendWithAppIcon(10, "early", "", {}, "");
    EXPECT_EQ(n.PendingReminders().size(), 2u);
    n.Poll(1e9);
    EXPECT_EQ(shown, (std::vector<std::string>{"early|", "late|"}));
}

TEST_F(Notifications, WithoutADesktopServiceTheReminderIsLogged) {
    LocalNotifications n = Make(false);
    n.SendWithAppIcon(1, "Quillory", "Come back", {}, "bell");
    n.Poll(1001);
    EXPECT_EQ(LogCount("Reminder due (no desktop notification service): Quillory: Come back"), 1u);
}

TEST_F(Notifications, FindOnPathTakesTheFirstExecutableFileOnly) {
    TempDir dir;
    std::filesystem::create_directories(dir / "a/notify-send");  // a folder, not a program
    std::filesystem::create_directories(dir / "b");
    std::filesystem::create_directories(dir / "c");
    std::filesystem::create_directories(dir / "d");
    WriteScript(dir / "b/notify-send", "", 0644);  // not executable
    WriteScript(dir / "c/notify-send", "");
    WriteScript(dir / "d/notify-send", "");
    // The list opens with empty entries, which must not match. The folder in a and the plain file
    // in b are passed over, and c wins because it comes before d.
    const std::string list = "::" + (dir / "a") + ":" + (dir / "b") + ":" + (dir / "c") + ":" + (dir / "d");
    EXPECT_EQ(LocalNotifications::FindOnPath("notify-send", list), dir / "c/notify-send");
    EXPECT_EQ(LocalNotifications::FindOnPath("notify-send", dir / "a"), "");
    EXPECT_EQ(LocalNotifications::FindOnPath("notify-send", ""), "");
    // A name containing a slash is not searched for, although this one would lead from b to the
    // runnable script in c.
    EXPECT_EQ(LocalNotifications::FindOnPath("../c/notify-send", dir / "b"), "");
}

TEST_F(Notifications, TheDesktopServiceGetsTitleAndTextAsPlainArgumentsWithoutAShell) {
    TempDir dir;
    const std::string out = dir / "args.txt";
    // Writes each argument on its own line, so a value that was split or expanded on the way would
    // show up in the file.
    WriteScript(dir / "notify-send", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n");
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", dir.path().c_str(), 1);
    {
        LocalNotifications n(log, [this] { return now; });
        // The leading dash would be read as an option if the -- argument did not come before it.
        const std::string title = "-Quillory; touch " + (dir / "pwned");
        // A shell would run these substitutions and create the files whose absence is checked
        // below.
        const std::string text = "$(touch " + (dir / "pwned2") + ") `id` & 'quotes'";
        n.SendWithAppIcon(0, title, text, {}, "bell");
        n.Poll(now);
        // The script runs as a separate process; without this wait its output could be read before
        // it is written.
        n.WaitForPresenters();
        std::ifstream in(out);
        std::vector<std::string> args;
        for (std::string line; std::getline(in, line);) args.push_back(line);
        EXPECT_EQ(args,
                  (std::vector<std::string>{"--app-name=Quillory", "--icon=appointment-soon", "--", title, text}));
        EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
        EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
        EXPECT_EQ(LogCount("Reminder shown: " + title), 1u);
    }
    {
        // Off PATH: logged instead.
        setenv("PATH", (dir / "nowhere").c_str(), 1);
        LocalNotifications n(log, [this] { return now; });
        n.SendWithAppIcon(0, "Quillory", "x", {}, "bell");
        n.Poll(now);
        EXPECT_EQ(LogCount("Reminder due (no desktop notification service): Quillory: x"), 1u);
    }
    // PATH belongs to the whole process, so later tests would otherwise inherit the changed value.
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
