#pragma once
// A clipboard of its own for runs without a desktop: what was set is what is read back,
// within the run.

#include "platform/app/Clipboard.h"

namespace Platform {

class HeadlessClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override
    {
        text_ = text;
        return true;
    }
    std::optional<std::string> GetText() override { return text_; }

private:
    std::optional<std::string> text_;
};

} // namespace Platform
