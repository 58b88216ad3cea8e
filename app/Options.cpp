/*
 * Turns the command line into an Options value and derives a run's screen and random seed from it.
 * ParseOptions goes through the arguments once, left to right, and returns at the first bad one
 * with a message in ParsedOptions::error, so the options may be used only when that is empty. A
 * repeated option keeps its last value. Rules that join two options are checked after the loop,
 * which makes their order on the command line irrelevant.
 */
#include "app/Options.h"

#include <charconv>
#include <filesystem>
#include <limits>

#include "platform/sdk/Localization.h"

namespace DressUpApp {
namespace {

// Whole numbers separated by `separator`, exactly `count` of them.
bool ParseInts(const std::string& text, char separator, int* out, size_t count)
{
    // Each number must start right where the last one or its separator ended, and the text must
    // end with the last number. With 'x' and a count of 2, "720x1280" gives 720 and 1280, while
    // "720x", "720x1280x1" and "720 x1280" fail. A minus sign is accepted, so callers check the
    // range themselves. A number too big for int fails, and `out` may then be partly written.
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (p == end || *p != separator) return false;
            ++p;
        }
        auto [next, ec] = std::from_chars(p, end, out[i]);
        if (ec != std::errc() || next == p) return false;
        p = next;
    }
    return p == end;
}

} // namespace

std::string UsageText()
{
    // The defaults and limits are typed out here by hand, so a change in Options or in the checks
    // of ParseOptions needs the same change in this text.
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
           "  --ads NAME|FILE     how the simulated advertising networks behave: a profile in\n"
           "                      content/ads (phone, fast, no_primary, no_fill, flaky) or a file\n"
           "                      (default: phone)\n"
           "  --window WxH        window size in pixels (default: 720x1280, made smaller to fit the desktop);\n"
           "                      with --headless, the size of the screen the game sees\n"
           "  --safe-area L,T,R,B pixels at the left, top, right and bottom edges kept free like a\n"
           "                      phone's notch and bars, at most half the width and height in all\n"
           "                      (default: 0,0,0,0); with --headless too\n"
           "  --screenshot FILE   at quit, save the last frame as a PNG picture\n"
           "  --no-vsync          draw frames as fast as they come instead of at the display's rate\n"
           "  --gallery-dir DIR   where exported screenshots go (default: the pictures folder, in Pindora)\n"
           "  --language CODE     the texts' language, like en, es, fr, de or pt (default: the one chosen\n"
           "                      in the menu, else the system's)\n"
           "  --permission-answer allow|deny\n"
           "                      the answer to every permission dialog, given a frame after it opens\n"
           "  --seed N            seed of the game's random choices, like the Surprise button's, 0 to\n"
           "                      4294967295 (default: from the clock; fixed with --headless or --replay)\n"
           "  --help              show this text\n";
}

Platform::Screen ScreenFor(const Options& o)
{
    // A 720x1280 screen with insets 0,80,0,40 (left, top, right, bottom) gets a safe area starting
    // at 0,40 that is 720 wide and 1280 - 80 - 40 = 1160 high. The bottom inset, not the top one,
    // sets the origin.
    Platform::Screen screen;
    screen.width = o.windowWidth;
    screen.height = o.windowHeight;
    const Options::Inset& in = o.safeAreaInset;
    // Screen rectangles start at the bottom left.
    screen.safeArea = {float(in.left), float(in.bottom), float(o.windowWidth - in.left - in.right), float(o.windowHeight - in.top - in.bottom)};
    return screen;
}

uint32_t SeedFor(const Options& options, uint32_t clock)
{
    // Tests whether a seed was given, not its value, so --seed 0 is a choice like any other.
    if (options.seed) return *options.seed;
    // A headless run and a replay repeat exactly, the dice included.
    if (options.headless || !options.replay.empty()) return 1;
    return clock;
}

// Expects the arguments without the program's name. --help only sets a flag and parsing goes on,
// so a bad option after it is still an error.
ParsedOptions ParseOptions(const std::vector<std::string>& args)
{
    ParsedOptions parsed;
    Options& o = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) -> bool {
            // An empty argument counts as a missing value. Otherwise the next argument is taken as
            // it stands, leading dashes included, so "--frames -5" gets as far as the check for
            // frames and its clearer message.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                parsed.error = "option " + arg + " needs a value";
                return false;
            }
            // Moving i on here keeps the loop from reading the value as an option. `arg` still
            // refers to the option itself, which the messages rely on.
            out = args[++i];
            return true;
        };
        // A file option given a folder: opening it would read nothing, or a parse error.
        auto file = [&](std::string& out, const char* what) -> bool {
            if (!value(out)) return false;
            std::error_code ec;
            // With an error code the test does not throw. A path that does not exist is no folder
            // and passes; that failure is left to whatever opens the file.
            if (std::filesystem::is_directory(out, ec)) {
                parsed.error = arg + " " + out + ": is a folder, not " + what;
                return false;
            }
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--scene") {
            if (!file(o.scene, "a scene file")) return parsed;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return parsed;
        } else if (arg == "--log") {
            if (!value(o.logFile)) return parsed;
        } else if (arg == "--dump-state") {
            if (!value(o.dumpState)) return parsed;
        } else if (arg == "--replay") {
            if (!file(o.replay, "a replay file")) return parsed;
        } else if (arg == "--ads") {
            // A bare name is a shipped profile, whatever folders the current one holds.
            if (i + 1 < args.size() && args[i + 1].find('/') == std::string::npos && !args[i + 1].ends_with(".json")) {
                // "phone" comes here and is accepted even when the current folder holds a folder
                // called phone. "my/phone" or "phone.json" goes through the folder check instead.
                // With no argument left, the other branch reports the missing value.
                if (!value(o.ads)) return parsed;
            } else if (!file(o.ads, "an advertising profile")) {
                return parsed;
            }
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return parsed;
        } else if (arg == "--gallery-dir") {
            if (!value(o.galleryDir)) return parsed;
        } else if (arg == "--language") {
            if (!value(o.language)) return parsed;
            // Only the form of the code is checked here. Whether there are texts in that language
            // is known once the game has its localization, in GameApp::ChooseLanguage.
            if (Platform::PackLanguageCode(o.language) == 0) {
                parsed.error = "--language needs a language code of lower-case letters, like es, not \"" + o.language + "\"";
                return parsed;
            }
        } else if (arg == "--permission-answer") {
            if (!value(text)) return parsed;
            if (text != "allow" && text != "deny") {
                parsed.error = "--permission-answer must be allow or deny, not \"" + text + "\"";
                return parsed;
            }
            // The option stays unset when it is not given, so "no answer chosen" remains distinct
            // from deny.
            o.permissionAnswer = text == "allow";
        } else if (arg == "--no-vsync") {
            o.vsync = false;
        } else if (arg == "--window") {
            if (!value(text)) return parsed;
            int size[2] = {0, 0};
            // ParseInts comes first so that the sizes are compared only after both were read. Both
            // limits are allowed: 64x8192 passes, 63x8192 does not.
            if (!ParseInts(text, 'x', size, 2) || size[0] < 64 || size[1] < 64 || size[0] > 8192 || size[1] > 8192) {
                parsed.error = "--window needs a width and a height in pixels, 64 to 8192, like 720x1280, not \"" + text + "\"";
                return parsed;
            }
            o.windowWidth = size[0];
            o.windowHeight = size[1];
        } else if (arg == "--safe-area") {
            if (!value(text)) return parsed;
            int inset[4] = {0, 0, 0, 0};
            // Only the signs are checked here. How much the insets may take depends on the window
            // size, and --window may still follow.
            if (!ParseInts(text, ',', inset, 4) || inset[0] < 0 || inset[1] < 0 || inset[2] < 0 || inset[3] < 0) {
                parsed.error = "--safe-area needs four pixel counts, 0 or more, left,top,right,bottom like 0,80,0,0, not \"" + text + "\"";
                return parsed;
            }
            // The order typed on the command line, left, top, right, bottom, is also the order of
            // the fields in Inset.
            o.safeAreaInset = {inset[0], inset[1], inset[2], inset[3]};
        } else if (arg == "--frames") {
            if (!value(text)) return parsed;
            int64_t n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // Gives a number that is well formed but too large its own message:
            // 99999999999999999999 is out of range, while 99999999999999999999x falls to the next
            // check as no number at all.
            if (ec == std::errc::result_out_of_range && end == text.data() + text.size()) {
                parsed.error = "--frames " + text + " is out of range: 0 to " + std::to_string(std::numeric_limits<int64_t>::max()) + " frames";
                return parsed;
            }
            // Negative counts are refused because Options uses -1 for "no limit"; leaving --frames
            // out is the way to ask for that.
            if (ec != std::errc() || end != text.data() + text.size() || n < 0) {
                parsed.error = "--frames needs a whole number of frames, 0 or more, not \"" + text + "\"";
                return parsed;
            }
            o.frames = n;
        } else if (arg == "--seed") {
            if (!value(text)) return parsed;
            uint32_t n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // For an unsigned type from_chars takes no minus sign, so "-1" is refused and does not
            // wrap round to 4294967295. 4294967296 fails as out of range.
            if (ec != std::errc() || end != text.data() + text.size()) {
                parsed.error = "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"";
                return parsed;
            }
            o.seed = n;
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
            // Words without dashes end here too: there are no positional arguments.
            parsed.error = "unknown option \"" + arg + "\"";
            return parsed;
        }
    }
    const Options::Inset& in = o.safeAreaInset;
    // Half is rounded down. At 720x1280 left and right may add up to 360 and top and bottom to
    // 640, so 200,0,160,0 passes and 200,0,161,0 does not.
    if (parsed.error.empty() && (in.left + in.right > o.windowWidth / 2 || in.top + in.bottom > o.windowHeight / 2)) {
        // Panels fitted into less than half the screen no longer fit at all.
        parsed.error = "--safe-area " + std::to_string(in.left) + "," + std::to_string(in.top) + "," + std::to_string(in.right) + "," +
                       std::to_string(in.bottom) + " leaves too little of the " + std::to_string(o.windowWidth) + "x" +
                       std::to_string(o.windowHeight) + " screen: the insets may take at most half its width (left + right) and half its height (top + bottom)";
        return parsed;
    }
    // Checked after the loop because either option may come first.
    if (o.headless && !o.screenshot.empty()) parsed.error = "--screenshot needs the window: it cannot go with --headless";
    return parsed;
}

} // namespace DressUpApp
