/*
 * Turns each event into one line of JSON and appends it either to a file on disk or to a
 * KeyValueFiles store, depending on which constructor was used. LogEvent stamps the event with the
 * clock's time, Line builds the text, and Append picks the target. Both targets rotate before
 * writing, so a line is never split between the current file and the old one. Failures end in
 * ReportFailure, which sets a flag that is not cleared again, while later events are still tried.
 */
#include "services/LocalAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace services {

namespace {

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Shortest text that reads back as the same double; JSON has no NaN or infinity.
std::string Number(double v) {
    // The precision grows until the text parses back to the same value, and 17 digits are enough
    // for any double. 0.1 stops at one digit, and so does 100, which comes out as 1e+02, still a
    // valid JSON number.
    if (!std::isfinite(v)) return "null";
    char buf[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

std::string IsoLocal(const platform::LocalDateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

}  // namespace

LocalAnalytics::LocalAnalytics(const std::string& dataDir, const platform::Application& clock, platform::DebugLog& log,
                               uint64_t rotateBytes)
    : path_((dataDir.empty() ? std::string(".") : dataDir) + "/" + kFileName),
      _clock(clock),
      _log(log),
      rotateBytes_(rotateBytes) {}

// A non-null files_ is what makes Append use the store. The path is then the bare file name, as
// there is no folder.
LocalAnalytics::LocalAnalytics(platform::KeyValueFiles& files, const platform::Application& clock,
                               platform::DebugLog& log, uint64_t rotateBytes)
    : path_(kFileName), files_(&files), _clock(clock), _log(log), rotateBytes_(rotateBytes) {}

std::string LocalAnalytics::Line(const platform::LocalDateTime& when, const std::string& name,
                                 const std::vector<platform::AnalyticsParameter>& parameters) {
    std::string out = "{\"time\":" + Quote(IsoLocal(when)) + ",\"name\":" + Quote(name) + ",\"parameters\":[";
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& p = parameters[i];
        if (i) out += ",";
        out += "{\"name\":" + Quote(p.name);
        // A value that is not a string is read as a double, so a further type in the variant needs
        // its own branch here, or std::get throws.
        if (const auto* s = std::get_if<std::string>(&p.value))
            out += ",\"type\":\"string\",\"value\":" + Quote(*s);
        else
            out += ",\"type\":\"double\",\"value\":" + Number(std::get<double>(p.value));
        out += "}";
    }
    return out + "]}";
}

void LocalAnalytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
    Append(Line(_clock.Now(), name, parameters) + "\n");
}

void LocalAnalytics::AppendToStore(const std::string& line) {
    const int64_t size = files_->Size(path_);
    // The size is tested for being positive before the cast, since a negative one would become a
    // huge unsigned number. With a limit of 1000, 950 stored bytes and a 50 byte line still fit; a
    // 51 byte line rotates first.
    if (size > 0 && static_cast<uint64_t>(size) + line.size() > rotateBytes_ && !files_->Rename(path_, OldPath())) {
        // No room for both files: the older one goes, so the newest events are the ones kept.
        files_->Remove(OldPath());
        if (!files_->Rename(path_, OldPath())) files_->Remove(path_);
    }
    if (!files_->Create(path_) || !files_->Append(path_, line)) ReportFailure("the browser's storage refused " + path_);
}

void LocalAnalytics::Append(const std::string& line) {
    if (files_ != nullptr) {
        AppendToStore(line);
        return;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    // A missing file sets the error, so rotation is skipped and the open below creates it. An
    // empty file is not rotated either, so a line longer than the limit is still written whole.
    if (!error && size > 0 && size + line.size() > rotateBytes_) {
        std::filesystem::rename(path_, OldPath(), error);  // replaces the older file
        if (error) {
            ReportFailure("could not rotate " + path_ + ": " + error.message());
            return;
        }
    }
    // The log holds the player's play: a new file is readable by the owner only.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "ab") : nullptr;
    if (!f) {
        // The reason is saved first because close may overwrite errno.
        const int openErrno = errno;
        if (fd >= 0) ::close(fd);
        ReportFailure("could not open " + path_ + ": " + std::strerror(openErrno));
        return;
    }
    // fwrite may only fill a buffer, so a full disk can show up as late as fclose; both results
    // count. errno is kept in between because fclose can change it.
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    const int savedErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        ReportFailure("could not write " + path_ + ": " + std::strerror(written ? errno : savedErrno));
}

void LocalAnalytics::ReportFailure(const std::string& why) {
    if (failureLogged_) return;
    failureLogged_ = true;
    _log.LogError("Analytics events are not being saved: " + why);
}

}  // namespace services
