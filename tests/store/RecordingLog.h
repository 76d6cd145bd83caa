#pragma once
#include <string>
#include <vector>

#include "platform/DebugLog.h"

// Keeps every line so tests can count what the store reported.
class RecordingLog : public platform::DebugLog {
public:
    void Log(const std::string& message) override { lines.push_back(message); }
    void LogError(const std::string& message) override { errors.push_back(message); }

    std::vector<std::string> lines;
    std::vector<std::string> errors;
};
