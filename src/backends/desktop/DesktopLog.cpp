#include "backends/desktop/DesktopLog.h"

#include <cstdio>

#include "platform/LogText.h"

namespace desktop {

void DesktopLog::Log(const std::string& message) {
    if (verbose_) std::fprintf(stderr, "quillory: %s\n", platform::LogLine(message).c_str());
}

void DesktopLog::LogError(const std::string& message) {
    ++errors_;
    std::fprintf(stderr, "quillory: %s\n", platform::LogLine(message).c_str());
}

}  // namespace desktop
