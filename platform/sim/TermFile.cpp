/*
 * Reads a term file into a map from term to text, all or nothing: the first bad line empties the
 * map and leaves an error with the name and line number. Each line is trimmed, split at its first
 * "=", checked as term and as UTF-8, and then has its escapes resolved. The check comes before the
 * escapes, so a raw control character is refused while a written \n still becomes a line break.
 */
#include "platform/sim/TermFile.h"

namespace Platform {
namespace {

bool IsTermChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Well-formed UTF-8 without control characters: what the font can be asked to draw.
bool IsCleanUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // Refuses a stray continuation byte or unknown lead byte, and a sequence cut off by the
        // end, which the loop below would read past.
        if (length == 0 || i + length > s.size()) return false;
        if (length == 1 && (c < 0x20 || c == 0x7f)) return false;
        // The shift strips the length bits from the lead byte. For C3 A9 the mask is 0x1f, leaving
        // 3, and the next byte makes 3 << 6 | 0x29 = 0xe9.
        uint32_t code = length == 1 ? c : c & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next >> 6) != 0x2) return false;
            code = code << 6 | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
        i += length;
    }
    return true;
}

} // namespace

TermFile TermFile::Parse(std::string_view text, const std::string& name)
{
    TermFile file;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        file.terms.clear();
        file.error = name + ":" + std::to_string(lineNumber) + ": " + what;
        return file;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a byte-order mark some editors add
    while (!text.empty()) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The line is cut off before any continue below, so skipped lines still move the loop
        // forward.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        // The first "=" splits the line, so the text itself may contain more of them.
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) return fail("expected \"Term = text\"");
        std::string_view term = Trim(line.substr(0, equals));
        std::string_view raw = Trim(line.substr(equals + 1));
        if (term.empty()) return fail("the term before \"=\" is missing");
        for (char c : term)
            if (!IsTermChar(c)) return fail("a term is letters, digits, '_' and '.', not \"" + std::string(term) + "\"");
        if (!IsCleanUtf8(raw)) return fail("the text of " + std::string(term) + " is not clean UTF-8");
        std::string value;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                value += raw[i];
                continue;
            }
            // '\0' marks a backslash at the very end; a real one cannot occur, since IsCleanUtf8
            // refuses control characters.
            char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
            if (next == 'n')
                value += '\n';
            else if (next == '\\')
                value += '\\';
            else
                return fail("the text of " + std::string(term) + " has \"\\" + (next ? std::string(1, next) : std::string()) +
                            "\"; only \\n and \\\\ are known");
            // Steps over the escaped character, so that \\n is read as a backslash and an "n", not
            // as a line break.
            ++i;
        }
        if (value.empty()) return fail("the text of " + std::string(term) + " is empty");
        // emplace keeps the first entry and reports the duplicate, which fails the whole file.
        if (!file.terms.emplace(std::string(term), std::move(value)).second)
            return fail("the term " + std::string(term) + " is given twice");
    }
    return file;
}

} // namespace Platform
