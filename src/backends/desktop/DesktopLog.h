#pragma once
#include <string>

#include "platform/DebugLog.h"

namespace desktop {

// The debug log of the desktop game: errors always go to standard error, other lines only when
// asked for (--log; in a browser the page's ?log switch, and they go to the console's ordinary
// level), each with the game's name in front and on one line (platform::LogLine).
class DesktopLog : public platform::DebugLog {
public:
    explicit DesktopLog(bool verbose = false) : verbose_(verbose) {}
    void Log(const std::string& message) override;
    void LogError(const std::string& message) override;
    void SetVerbose(bool verbose) { verbose_ = verbose; }
    int errorCount() const { return errors_; }

private:
    bool verbose_;
    int errors_ = 0;
};

}  // namespace desktop
