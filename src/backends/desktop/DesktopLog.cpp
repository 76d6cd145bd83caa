#include "backends/desktop/DesktopLog.h"

#include <cstdio>

namespace desktop {

void DesktopLog::Log(const std::string& message) {
    if (verbose_) std::fprintf(stderr, "quillory: %s\n", message.c_str());
}

void DesktopLog::LogError(const std::string& message) {
    ++errors_;
    std::fprintf(stderr, "quillory: %s\n", message.c_str());
}

}  // namespace desktop
