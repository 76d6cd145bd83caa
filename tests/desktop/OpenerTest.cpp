// The desktop opener hands only well-formed https addresses to the desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/desktop/DesktopApplication.h"

namespace {

// Both levels go into one list, so the test's count of lines covers errors as well.
struct CapturingLog : platform::DebugLog {
    std::vector<std::string> lines;
    void Log(const std::string& m) override { lines.push_back(m); }
    void LogError(const std::string& m) override { lines.push_back(m); }
};

TEST(DesktopOpener, RefusesEverythingButAWellFormedHttpsAddressAndLogsItEscaped) {
    const std::string refused[] = {
        "http://example.org/",
        "file:///etc/passwd",
        "--help",
        "https://--help",
        "https://example.org/a b",
        "https://example.org/;rm -rf ~",
        "https://x/$(id)",
        "javascript:alert(1)",
        "https://example.org/\n--version",
        "https://example.org/" + std::string(3000, 'a'),
    };
    for (const std::string& url : refused) {
        // A new log and application for each address keep the count below to that address alone.
        CapturingLog log;
        desktop::DesktopApplication app(log);
        app.OpenURL(url);
        ASSERT_EQ(log.lines.size(), 1u) << url;
        EXPECT_EQ(log.lines[0].rfind("not opening \"", 0), 0u) << log.lines[0];
        // A raw line break, as in the address ending in --version, would split the entry in two.
        EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
        // The last address is 20 + 3000 characters, so the log has to cut it short.
        EXPECT_LT(log.lines[0].size(), 300u);
    }
}

}  // namespace
