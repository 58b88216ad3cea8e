#pragma once
// The localization stand-in's term files, one per language (content/localization/<code>.txt):
//
//   # comments and blank lines are skipped
//   ScreenSuccessed = Saved to the gallery!
//   Two lines = First line\nsecond line
//
// A term is letters, digits, '_' and '.'; its text is what follows " = " without the spaces
// around it, UTF-8, with \n for a line break and \\ for a backslash.

#include <map>
#include <string>
#include <string_view>

namespace Platform {

struct TermFile {
    std::map<std::string, std::string, std::less<>> terms;
    std::string error; // empty when the whole text was read; else "<name>:<line>: what is wrong"

    static TermFile Parse(std::string_view text, const std::string& name);
};

} // namespace Platform
