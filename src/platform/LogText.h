#pragma once
#include <cstddef>
#include <string>

namespace platform {

// Outside text (a setting's name, an address, an SDK's payload) made fit for a log line: a
// backslash, control characters and bytes that are not UTF-8 written as escapes (\\, \n, \t,
// \r, \xHH), and anything past `limit` characters cut off and marked with "...".
std::string LogText(const std::string& text, size_t limit = 200);

// A whole log message made one line: control characters and bytes that are not UTF-8 escaped
// as above (a backslash stays as it is, so escapes made by LogText read the same), and cut
// at `limit` characters.
std::string LogLine(const std::string& message, size_t limit = 2000);

}  // namespace platform
