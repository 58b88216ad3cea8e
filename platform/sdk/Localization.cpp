/*
 * Packs a short lower-case language code into an integer, a base-256 digit per letter, and unpacks
 * it, answering 0 or an empty string for anything else.
 */
#include "platform/sdk/Localization.h"

namespace Platform {

int PackLanguageCode(std::string_view code)
{
    if (code.empty() || code.size() > 4) return 0;
    int packed = 0;
    for (char c : code) {
        if (c < 'a' || c > 'z') return 0;
        packed = packed * 256 + c;
    }
    return packed;
}

std::string UnpackLanguageCode(int packed)
{
    std::string code;
    for (; packed > 0; packed /= 256) {
        char c = char(packed % 256);
        if (c < 'a' || c > 'z') return "";
        code.insert(code.begin(), c);
    }
    return code;
}

} // namespace Platform
