#pragma once
// JSON strings must be UTF-8; the settings file and the state dump write keys that are not
// hex-encoded, so that any byte string survives a round trip.

#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

inline bool IsUtf8(const std::string& text)
{
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

inline std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

} // namespace Platform
