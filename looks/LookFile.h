#pragma once
// The looks file in the data folder: the look worn at quit and the saved looks, by stable
// item ids (the settings store holds only integers).
//
//   {"format": "dressup-looks", "version": 1,
//    "current": [{"id": "dress_sun", "colour": 0}, ...],
//    "saved": [null, [{"id": "hat_cap", "colour": 2}, ...], ...]}
//
// Written whole through a temporary file. A damaged file logs one warning, is kept beside
// as `path + ".bad"`, and reads as no looks at all.

#include <optional>
#include <string>
#include <vector>

#include "looks/Look.h"

namespace Tovi::Looks {

struct LooksData {
    std::optional<Look> current;
    std::vector<std::optional<Look>> saved; // one per slot of the looks panel; none: empty slot
    friend bool operator==(const LooksData&, const LooksData&) = default;
};

struct [[nodiscard]] LooksParseResult {
    LooksData data;
    std::string error; // empty when the text was a good looks file
};

class LookFile {
public:
    explicit LookFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // A missing file reads as nothing saved, silently.
    LooksData Read() const;
    // False (and one error line per new kind of failure) when the file cannot be written.
    bool Write(const LooksData& data);

    static std::string ToText(const LooksData& data);
    static LooksParseResult Parse(const std::string& text);

private:
    std::string path_;
    std::string lastFailure_;
};

} // namespace Tovi::Looks
