#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The words and numbers of a script line, shared by the language and the hosts' own commands.
namespace script {

// Words split on blanks. A word that opens with a double quote runs to its closing quote and may
// hold blanks ("Card Face"), with \" and \\ inside it for a quote and a backslash. `firstEnd` is
// where the first word ends in `line`, so the rest of the line can be read as typed. A quote left
// open fails with `why` set.
bool SplitWords(const std::string& line, std::vector<std::string>& words, size_t& firstEnd, std::string& why);
std::string Trim(const std::string& s);

// A whole number from lo to hi, nothing else on the word (a leading '+' allowed).
bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& out);
// A finite number, nothing else on the word.
bool ParseNumber(const std::string& text, double& out);
// true, false, 1 or 0.
bool ParseBool(const std::string& text, bool& out);
// Whether the command (words[0] and its arguments) has lo to hi words; `why` says otherwise.
bool CountIs(const std::vector<std::string>& words, size_t lo, size_t hi, std::string& why);

}  // namespace script
