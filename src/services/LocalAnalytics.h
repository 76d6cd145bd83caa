#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/DebugLog.h"
#include "platform/KeyValueFiles.h"

namespace services {

// The analytics SDK of the desktop game: every event is appended, as one JSON object a line, to
// "analytics.jsonl" in the data folder, with the local time, the name and the parameters in
// order with their types. At 1 MiB the file becomes "analytics.jsonl.1" (replacing the older
// one) and a new file starts. A write that fails is logged once; the game goes on regardless.
//
// Construct with the data folder, the application (for the local time) and the debug log. The
// browser game keeps the same two files in the browser's storage instead (KeyValueFiles).
class LocalAnalytics : public platform::Analytics {
public:
    static constexpr uint64_t kRotateBytes = 1024 * 1024;
    static constexpr const char* kFileName = "analytics.jsonl";

    LocalAnalytics(const std::string& dataDir, const platform::Application& clock, platform::DebugLog& log,
                   uint64_t rotateBytes = kRotateBytes);
    LocalAnalytics(platform::KeyValueFiles& files, const platform::Application& clock, platform::DebugLog& log,
                   uint64_t rotateBytes);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) override;

    const std::string& Path() const { return path_; }
    std::string OldPath() const { return path_ + ".1"; }
    bool WriteFailed() const { return failureLogged_; }

    // One line of the file, without its newline.
    static std::string Line(const platform::LocalDateTime& when, const std::string& name,
                            const std::vector<platform::AnalyticsParameter>& parameters);

private:
    void Append(const std::string& line);
    void AppendToStore(const std::string& line);
    void ReportFailure(const std::string& why);

    std::string path_;
    platform::KeyValueFiles* files_ = nullptr;  // set: the files are kept there, not on disk
    const platform::Application& _clock;
    platform::DebugLog& _log;
    uint64_t rotateBytes_;
    bool failureLogged_ = false;
};

}  // namespace services
