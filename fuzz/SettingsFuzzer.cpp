// libFuzzer harness for the settings reader. Beyond not crashing on any bytes: every value it
// takes has the form it promises, every address it takes is a well-formed https address, and it
// reports on bounded single lines, at most 21 of them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/AppSettingsFile.h"
#include "platform/DebugLog.h"
#include "platform/LogText.h"

namespace {

bool IsOneBoundedLine(const std::string& s, size_t limit) {
    if (s.size() > limit) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

struct CheckingLog : platform::DebugLog {
    int lines = 0;
    void Log(const std::string& m) override {
        ++lines;
        FUZZ_REQUIRE(IsOneBoundedLine(m, 1000));
    }
    void LogError(const std::string& m) override { Log(m); }
};

// What an address that passed the check can never hold.
bool HasNoUnsafeCharacter(const std::string& s) {
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
        for (const char* bad = "\"'`$;|()[]{}<>\\^"; *bad; ++bad)
            if (c == *bad) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckingLog log;
    const platform::AppSettings s = platform::ParseAppSettings(text, &log);
    FUZZ_REQUIRE(log.lines <= 21);
    for (const std::string* url : {&s.termsUrl, &s.privacyUrl, &s.developerPageUrl}) {
        FUZZ_REQUIRE(platform::IsHttpsAddress(*url));
        FUZZ_REQUIRE(url->size() <= platform::kMaxAddressLength && url->rfind("https://", 0) == 0);
        FUZZ_REQUIRE(HasNoUnsafeCharacter(*url));
    }
    FUZZ_REQUIRE(platform::IsAdAppKey(s.adAppKey));
    FUZZ_REQUIRE(platform::IsInterstitialId(s.liveInterstitialId));
    FUZZ_REQUIRE(platform::IsLeaderboardId(s.courseLeaderboardId));
    FUZZ_REQUIRE(s.unlockSequence.size() == 5);
    FUZZ_REQUIRE(s.playerName.size() <= 64);
    FUZZ_REQUIRE(s.adLoadDelaySeconds >= 0 && s.adLoadDelaySeconds <= 60);

    // The whole input as one address, and through the log's escaping.
    if (platform::IsHttpsAddress(text)) FUZZ_REQUIRE(HasNoUnsafeCharacter(text) && size <= platform::kMaxAddressLength);
    FUZZ_REQUIRE(IsOneBoundedLine(platform::LogText(text), 200 * 4 + 3));
    FUZZ_REQUIRE(IsOneBoundedLine(platform::LogLine(text), 2000 * 4 + 3));
    return 0;
}
