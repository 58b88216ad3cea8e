/*
 * Passes the game's clipboard calls on to the page's script, which listens from construction on; a
 * refused write is logged and returned as false.
 */
#include "platform/backends/web/WebClipboard.h"

#include <cstdlib>

#include "platform/runtime/Log.h"

extern "C" {
void dressup_clipboard_listen();
int dressup_clipboard_write(const char* text);
char* dressup_clipboard_text();
}

namespace Platform {

WebClipboard::WebClipboard() { dressup_clipboard_listen(); }

bool WebClipboard::SetText(const std::string& text)
{
    if (dressup_clipboard_write(text.c_str())) return true;
    Log::Warning("the browser keeps the page off the clipboard; the code stays for pasting in the game");
    return false;
}

std::optional<std::string> WebClipboard::GetText()
{
    char* text = dressup_clipboard_text();
    if (!text) return std::nullopt;
    // The buffer is ours to free, so the text is copied out first.
    std::string copy = text;
    std::free(text);
    return copy;
}

} // namespace Platform
