#pragma once
// The desktop clipboard through SDL. SDL keeps text of its own where the video driver has
// no clipboard (the offscreen driver), so a run there still reads back what it set.

#include "platform/app/Clipboard.h"

namespace Platform {

class SdlClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override;
    std::optional<std::string> GetText() override;
};

} // namespace Platform
