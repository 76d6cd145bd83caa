#include "backends/desktop/DesktopLog.h"

#include <cstdio>

#include "platform/LogText.h"

namespace desktop {

namespace {
// A browser's console shows standard error as errors, so there the debug log's ordinary lines go
// to standard output (console.log); errors stay errors everywhere.
#if defined(__EMSCRIPTEN__)
FILE* LogStream() { return stdout; }
#else
FILE* LogStream() { return stderr; }
#endif
}  // namespace

void DesktopLog::Log(const std::string& message) {
    if (verbose_) std::fprintf(LogStream(), "quillory: %s\n", platform::LogLine(message).c_str());
}

void DesktopLog::LogError(const std::string& message) {
    ++errors_;
    std::fprintf(stderr, "quillory: %s\n", platform::LogLine(message).c_str());
}

}  // namespace desktop
