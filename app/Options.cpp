#include "app/Options.h"

#include <charconv>

namespace DressUpApp {

std::string UsageText()
{
    return "usage: dressup [options]\n"
           "  --scene FILE        scene file to load (default: the shipped scene)\n"
           "  --headless          run without a window, with a fixed step of 1/60 s\n"
           "  --frames N          quit after N frames\n"
           "  --data-dir DIR      folder for settings and written files (default: per-user folder)\n"
           "  --platform NAME     the platform the game believes it runs on: android, ios or desktop\n"
           "  --log FILE          also write the log to FILE\n"
           "  --dump-state FILE   at quit, write the scene and the settings as JSON to FILE\n"
           "  --replay FILE       play the timed input in FILE (see README); quit when it ends\n"
           "                      unless --frames says otherwise\n"
           "  --help              show this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args)
{
    ParsedOptions parsed;
    Options& o = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                parsed.error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--scene") {
            if (!value(o.scene)) return parsed;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return parsed;
        } else if (arg == "--log") {
            if (!value(o.logFile)) return parsed;
        } else if (arg == "--dump-state") {
            if (!value(o.dumpState)) return parsed;
        } else if (arg == "--replay") {
            if (!value(o.replay)) return parsed;
        } else if (arg == "--frames") {
            if (!value(text)) return parsed;
            long n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < 0) {
                parsed.error = "--frames needs a whole number of frames, 0 or more, not \"" + text + "\"";
                return parsed;
            }
            o.frames = n;
        } else if (arg == "--platform") {
            if (!value(text)) return parsed;
            if (text == "android") o.platform = Platform::RuntimePlatform::Android;
            else if (text == "ios") o.platform = Platform::RuntimePlatform::IPhonePlayer;
            else if (text == "desktop") o.platform = Platform::RuntimePlatform::Desktop;
            else {
                parsed.error = "--platform must be android, ios or desktop, not \"" + text + "\"";
                return parsed;
            }
        } else {
            parsed.error = "unknown option \"" + arg + "\"";
            return parsed;
        }
    }
    return parsed;
}

} // namespace DressUpApp
