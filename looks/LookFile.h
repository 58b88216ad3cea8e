#pragma once
// The looks file in the data folder: the look worn at quit and the saved looks, by stable
// item ids (the settings store holds only integers).
//
//   {"format": "dressup-looks", "version": 1,
//    "current": [{"id": "dress_sun", "colour": 0}, ...],
//    "saved": [null, [{"id": "hat_cap", "colour": 2}, ...], ...]}
//
// Written whole through a temporary file. A damaged file logs one warning, is kept beside
// as `path + ".bad"` (earlier copies move up to ".bad.1" and on), and reads as no looks at
// all; a look in it that does not read well is left out alone, named in the warning, and
// the file is kept as `.bad` too. What cannot be read at all (a folder, no right to read),
// or a damaged file that cannot be moved aside, is left as it is and never written over in
// that run.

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
    std::string error; // empty when the text was a looks file
    std::vector<std::string> dropped; // what is wrong with each look left out of `data`
};

class LookFile {
public:
    explicit LookFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // A missing file reads as nothing saved, silently. Removes the temporary files of runs
    // that died.
    LooksData Read();
    // False (and one error line per new kind of failure) when the file cannot be written,
    // and silently when this run may not write it (told once by Read).
    bool Write(const LooksData& data);
    bool CanSave() const { return canSave_; }
    // True after a Read that left looks out: the rest is to be written again.
    bool NeedsWrite() const { return needsWrite_; }

    static std::string ToText(const LooksData& data);
    static LooksParseResult Parse(const std::string& text);

private:
    std::string path_;
    std::string lastFailure_;
    bool canSave_ = true;
    bool needsWrite_ = false;
};

} // namespace Tovi::Looks
