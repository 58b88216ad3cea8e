#pragma once
// The system clipboard, for text only: share codes go out through it and come back in.

#include <optional>
#include <string>

namespace Platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the system refused the text.
    virtual bool SetText(const std::string& text) = 0;
    // None when the clipboard holds no text (or the system cannot tell).
    virtual std::optional<std::string> GetText() = 0;
};

} // namespace Platform
