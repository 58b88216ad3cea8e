#pragma once
// The clipboard in a browser. Pages may write it only after a tap and read it only with the
// player's leave, and both answer later; the game asks now. So the page keeps the text it last
// knew in memory: what the game copied, what the player pasted into the page (the paste
// event), and what navigator.clipboard gave where reading is granted (on focus and on each
// press, before the game acts on it). Paste within the game always works; from another app
// it works where the browser allows.

#include "platform/app/Clipboard.h"

namespace Platform {

class WebClipboard : public Clipboard {
public:
    // Starts listening to the page's paste events.
    WebClipboard();
    // True when the text went to the system clipboard or is on its way there (navigator
    // clipboard's answer comes later; a refusal then is logged in the console). The game's
    // own paste has it either way.
    bool SetText(const std::string& text) override;
    std::optional<std::string> GetText() override;
};

} // namespace Platform
