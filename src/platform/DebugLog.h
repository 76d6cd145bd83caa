#pragma once
#include <string>

namespace platform {

// Developer output. Never shown to the player, never a place for secrets.
class DebugLog {
public:
    virtual ~DebugLog() = default;
    virtual void Log(const std::string& message) = 0;
    virtual void LogError(const std::string& message) = 0;
};

}  // namespace platform
