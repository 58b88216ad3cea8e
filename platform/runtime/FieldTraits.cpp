/*
 * Converts JSON numbers, number arrays and colour texts to floats, and shortens JSON values for
 * messages. LoadFloats and the colour loader pass each JSON number through JsonFloat, collect the
 * results in a local array and write to the caller's value only once all of them are good, so a
 * refused value leaves the field as it was.
 */
#include "platform/runtime/FieldTraits.h"

namespace Platform {

std::string DescribeJson(const Json& value)
{
    std::string text = value.dump();
    // A dump of 41 characters or more keeps its first 37 and gets three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::optional<float> JsonFloat(const Json& value)
{
    if (!value.is_number()) return std::nullopt;
    double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(d);
}

std::string LoadFloats(float* out, size_t count, const Json& j, const char* what)
{
    if (!j.is_array() || j.size() != count) return Detail::Expected(what, j);
    float values[4];
    if (count > 4) return Detail::Expected(what, j);
    for (size_t i = 0; i < count; ++i) {
        std::optional<float> x = JsonFloat(j[i]);
        if (!x) return Detail::Expected(what, j);
        values[i] = *x;
    }
    std::copy(values, values + count, out);
    return "";
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string FieldTraits<Colour>::Load(Colour& v, const Json& j, LoadContext&)
{
    const char* what = "a colour: [r, g, b, a] from 0 to 1 or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            std::optional<float> x = JsonFloat(j[i]);
            if (!x) return Detail::Expected(what, j);
            c[i] = *x;
        }
        v = {c[0], c[1], c[2], c[3]};
        return "";
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            // Seven characters give i = 0, 1, 2 and leave alpha at 1; nine also give i = 3.
            // "#FF8000" reads as 255, 128 and 0, stored as 1, about 0.502 and 0.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                if (hi < 0 || lo < 0) return Detail::Expected(what, j);
                c[i] = float(hi * 16 + lo) / 255.0f;
            }
            v = {c[0], c[1], c[2], c[3]};
            return "";
        }
    }
    return Detail::Expected(what, j);
}

} // namespace Platform
