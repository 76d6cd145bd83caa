#pragma once
#include <iosfwd>
#include <string>

#include "script/ScriptHost.h"

namespace script {

// Drives an app on a virtual clock from text commands, one a line, and writes what the script
// asks to see (store reads, operations, the host's own dumps) as one JSON document a line. The
// command language is described in docs/headless.md.
class ScriptRunner {
public:
    enum class Status { Ok, Quit, Error };

    ScriptRunner(ScriptHost& host, std::ostream& out);

    // Runs one line. A comment or blank line does nothing. A bad line changes nothing at all;
    // error() then says what is wrong with it.
    Status Execute(const std::string& line);
    // Checks one line as Execute does, without running it; changes nothing.
    Status Check(const std::string& line);
    const std::string& error() const { return error_; }

    // Runs the stream's lines until its end or `quit`. Returns the exit status: 0, or 2 at the
    // first bad line, after one message naming its number and text has gone to `err`.
    int Run(std::istream& in, std::ostream& err);

private:
    // The checked action of a line; none for a blank line, a comment or `quit`.
    Status Prepare(const std::string& line, Action& action);
    Action Parse(const Words& words, const std::string& rest, std::string& why);
    Action ParseTap(const Words& words, const std::string& rest, std::string& why);
    Action ParseCall(const Words& words, std::string& why);
    Action ParseTouch(const Words& words, std::string& why);
    Action ParseKey(const Words& words, std::string& why);
    Action ParseClock(const Words& words, std::string& why);
    void WriteLine(const std::string& json);

    ScriptHost& host_;
    std::ostream& out_;
    std::string error_;
};

}  // namespace script
