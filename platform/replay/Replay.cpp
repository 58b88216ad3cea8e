/*
 * Turns a script into a list of frames up front, then plays one of them back per call. Parse puts
 * each command's events in the frame they belong to, and Apply copies the frame at next_ into the
 * World's input and moves on. Object names stay plain text until the frame that presses them, so
 * they may name things that do not exist yet when the script is read. Once error_ is set Apply
 * does nothing more and NextDue answers Never, so a failed lookup ends playback where it stands.
 */
#include "platform/replay/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/runtime/World.h"
#include "platform/sdk/Permissions.h"
#include "platform/ui/RectTransform.h"
#include "platform/app/AppServices.h"

namespace Platform {
namespace {

// "NAME" or "NAME[n]": the n-th active object (from 0, in scene order) whose path ends with NAME.
SceneObject* FindByPathOrName(const World& world, std::string name)
{
    size_t wanted = 0;
    // "BtnItemGroup(Clone)[4]" becomes the name "BtnItemGroup(Clone)" and wanted 4. The brackets
    // must hold digits and nothing else, so "A[]" or "A[b]" is looked up as it is written, and a
    // name without an index means the first match.
    if (name.size() > 3 && name.back() == ']') {
        size_t open = name.rfind('[');
        if (open != std::string::npos && open + 1 < name.size() - 1 &&
            std::all_of(name.begin() + long(open) + 1, name.end() - 1, [](char c) { return c >= '0' && c <= '9'; })) {
            // Too many digits for any count of objects: nothing is that far down the list.
            auto [end, error] = std::from_chars(name.data() + open + 1, name.data() + name.size() - 1, wanted);
            if (error != std::errc()) return nullptr;
            name.resize(open);
        }
    }
    std::vector<SceneObject*> found;
    // An inactive object ends the walk for its whole branch. The lambda takes itself as an
    // argument because it has no name of its own to call.
    auto walk = [&](auto& self, SceneObject& o) -> void {
        if (!o.IsActiveInHierarchy()) return;
        std::string path = o.Path();
        // The tail has to start at a path separator: "Item1" finds "Panel/Item1" but not
        // "Panel/BtnItem1".
        if (path == name || (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                             path[path.size() - name.size() - 1] == '/'))
            found.push_back(&o);
        for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.GetChild(i));
    };
    for (SceneObject* root : world.Roots()) walk(walk, *root);
    return wanted < found.size() ? found[wanted] : nullptr;
}

} // namespace

bool Replay::Load(const std::string& path)
{
    std::error_code ec;
    // On some systems a folder opens like a file and reads as nothing, which Parse would accept as
    // an empty replay. The error_code overload reports trouble without throwing, and a path that
    // does not exist goes on to the open test below.
    if (std::filesystem::is_directory(path, ec)) {
        error_ = path + ": is a folder, not a replay file";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error_ = path + ": cannot open the replay file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Reads line by line into frames_, whose last entry is the one being filled. Input commands add to
// it, while wait, until, tap and click also open new ones. It stops at the first fault, with the
// file name and line number in error_.
bool Replay::Parse(const std::string& text, const std::string& fileName)
{
    fileName_ = fileName;
    // One empty frame to begin with, so that frames_.back() below is valid from the first line.
    frames_.assign(1, {});
    std::istringstream lines(text);
    int number = 0;
    auto fail = [&](const std::string& what) {
        error_ = fileName + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // The cut comes before any word is read, so a # ends the line even within typed text or an
        // object's name.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        // This reference is good only until frames_ grows, so a branch that adds a frame must not
        // use it afterwards.
        std::vector<Event>& now = frames_.back();
        Event e;
        e.line = number;
        std::string rest;
        auto readPosition = [&](Vector2& p) { return bool(words >> p.x >> p.y); };
        if (verb == "wait") {
            std::string amount;
            if (!(words >> amount)) return fail("wait needs a number of frames or seconds, like \"wait 30\" or \"wait 0.5s\"");
            double frames = 0;
            try {
                // The conversions stop quietly at the first character they cannot read, so `used`
                // must reach the end of the number: "30x" is refused. What they throw and what is
                // thrown here end in the same catch.
                size_t used = 0;
                if (amount.back() == 's') {
                    double seconds = std::stod(amount.substr(0, amount.size() - 1), &used);
                    if (used != amount.size() - 1 || !std::isfinite(seconds) || seconds < 0) throw std::invalid_argument(amount);
                    // 0.5s gives 30 frames and 0.01s gives 0.6, rounded up to 1. The tiny
                    // subtraction keeps a product that lands just above a whole number from
                    // costing one more frame.
                    frames = std::ceil(seconds * 60 - 1e-9);
                } else {
                    long long count = std::stoll(amount, &used);
                    if (used != amount.size() || count < 0) throw std::invalid_argument(amount);
                    frames = double(count);
                }
            } catch (const std::exception&) {
                return fail("wait needs a number of frames or seconds, not \"" + amount + "\"");
            }
            // Every frame is kept in memory, so a slip of the finger must not ask for billions.
            if (double(frames_.size() - 1) + frames > double(kMaxFrames))
                return fail("wait takes the replay past an hour (" + std::to_string(kMaxFrames) + " frames)");
            // With "wait 30" in the first frame, that frame and its input count as one of the 30,
            // and the next input goes into the 31st.
            for (size_t i = 0; i < size_t(frames); ++i) frames_.emplace_back();
            continue;
        }
        if (verb == "until") {
            std::string amount;
            words >> amount;
            double seconds = -1;
            // Stays 0 when there is no trailing s or no number, and so fails the length test
            // below: "31s" gives 2 of 3 characters and passes, "31" gives 0 and does not. A lone
            // "s" does match in length, but is refused by the negative seconds.
            size_t used = 0;
            if (amount.size() > 1 && amount.back() == 's') {
                try {
                    seconds = std::stod(amount.substr(0, amount.size() - 1), &used);
                } catch (const std::exception&) {
                    seconds = -1;
                }
            }
            if (used != amount.size() - 1 || !std::isfinite(seconds) || seconds < 0 || seconds > double(kMaxFrames) / 60)
                return fail("until needs a game time within an hour, like \"until 31s\", not \"" + amount + "\"");
            // A frame of its own that holds the replay: what came before it goes in the frame
            // before, what follows in the frame after.
            e.kind = Event::Kind::Until;
            e.seconds = seconds;
            frames_.push_back({e});
            // This fresh frame keeps the hold alone in its own, which is how NextDue and Apply
            // recognise it, and also means that two holds are never neighbours.
            frames_.emplace_back();
            continue;
        }
        if (verb == "touch") {
            std::string phase;
            if (!(words >> e.finger >> phase) || !readPosition(e.position))
                return fail("touch needs a finger, a phase and a position: \"touch 0 began 360 640\"");
            static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
            auto it = std::find(std::begin(phases), std::end(phases), phase);
            if (it == std::end(phases)) return fail("unknown touch phase \"" + phase + "\" (began, moved, stationary, ended, canceled)");
            e.kind = Event::Kind::Touch;
            // Apply casts this index straight to TouchPhase, so the order of the names must be
            // that of the enum.
            e.phase = int(it - std::begin(phases));
            now.push_back(e);
        } else if (verb == "mouse") {
            std::string what;
            words >> what;
            if (what == "move") {
                if (!readPosition(e.position)) return fail("mouse move needs a position: \"mouse move 100 200\"");
                e.kind = Event::Kind::MouseMove;
            } else if (what == "down") {
                e.kind = Event::Kind::MouseDown;
            } else if (what == "up") {
                e.kind = Event::Kind::MouseUp;
            } else {
                return fail("mouse takes move, down or up, not \"" + what + "\"");
            }
            now.push_back(e);
        } else if (verb == "key") {
            std::string key;
            words >> key;
            if (key == "escape" || key == "back") e.key = KeyCode::Escape;
            else if (key == "p") e.key = KeyCode::P;
            else if (key == "down") e.key = KeyCode::DownArrow;
            else if (key == "backspace") e.key = KeyCode::Backspace;
            else if (key == "enter" || key == "return") e.key = KeyCode::Return;
            else if (key == "left") e.key = KeyCode::LeftArrow;
            else if (key == "right") e.key = KeyCode::RightArrow;
            else if (key == "paste") e.key = KeyCode::Paste;
            else return fail("unknown key \"" + key + "\" (escape, p, down, backspace, enter, left, right, paste)");
            e.kind = Event::Kind::Key;
            now.push_back(e);
        } else if (verb == "type") {
            // Takes the rest of the line with its inner spaces. With nothing after the verb the
            // target stays empty and is refused below.
            std::getline(words >> std::ws, e.target);
            while (!e.target.empty() && std::isspace(static_cast<unsigned char>(e.target.back()))) e.target.pop_back();
            if (e.target.empty()) return fail("type needs the text to type: \"type 1A2B\"");
            e.kind = Event::Kind::Type;
            now.push_back(e);
        } else if (verb == "tap" || verb == "click") {
            std::getline(words >> std::ws, e.target);
            while (!e.target.empty() && std::isspace(static_cast<unsigned char>(e.target.back()))) e.target.pop_back();
            if (e.target.empty()) return fail(verb + " needs the name or path of an object");
            e.mouse = verb == "click";
            e.kind = Event::Kind::PressAt;
            now.push_back(e);
            // The same event serves as the release, one frame on. The press had to be stored
            // first, since adding a frame can move the vectors and leave `now` dangling. Input on
            // the following lines joins the frame of the release.
            e.kind = Event::Kind::ReleaseAt;
            frames_.push_back({e});
        } else if (verb == "permission") {
            std::string answer;
            words >> answer;
            if (answer != "allow" && answer != "deny") return fail("permission takes allow or deny, not \"" + answer + "\"");
            e.kind = Event::Kind::Permission;
            // The answer travels in the key field: 1 for allow, 0 for deny.
            e.key = answer == "allow";
            now.push_back(e);
        } else {
            return fail("unknown command \"" + verb + "\" (wait, until, touch, mouse, key, type, tap, click, permission)");
        }
        // Commands that took the whole line have nothing left here; for the others a leftover word
        // is a fault.
        if (words >> rest) return fail("unexpected \"" + rest + "\" at the end of the line");
    }
    // A last batch with no wait after it still gets its frame.
    if (frames_.back().empty() && frames_.size() > 1) frames_.pop_back();
    next_ = 0;
    return true;
}

void Replay::AddTarget(std::string name, Target where) { targets_.emplace_back(std::move(name), std::move(where)); }

// Compares the name as the script writes it, index and all, without looking at the scene. Lines
// count from 1, which leaves 0 free to mean none.
int Replay::LinePressing(const std::string& name) const
{
    for (const auto& frame : frames_)
        for (const Event& e : frame)
            if (e.kind == Event::Kind::PressAt && e.target == name) return e.line;
    return 0;
}

bool Replay::Resolve(World& world, const Event& e, Vector2& screen)
{
    // Added targets come before scene objects and match by their exact name. One that is off the
    // screen is an error; the scene is not searched for an object of the same name.
    for (const auto& [name, where] : targets_) {
        if (name != e.target) continue;
        if (where(world, screen)) return true;
        error_ = fileName_ + ":" + std::to_string(e.line) + ": \"" + e.target + "\" is not on the screen";
        return false;
    }
    std::string why;
    if (LocateObject(world, e.target, screen, why)) return true;
    error_ = fileName_ + ":" + std::to_string(e.line) + ": " + why;
    return false;
}

bool Replay::LocateObject(const World& world, const std::string& name, Vector2& screen, std::string& why)
{
    SceneObject* object = FindByPathOrName(world, name);
    if (!object) {
        why = "no active object named \"" + name + "\"";
        return false;
    }
    // An object with a RectTransform is placed by its rectangle, even if it also has a sprite;
    // only without one is the main camera needed.
    if (auto* rect = object->GetComponent<RectTransform>()) {
        Rect r = rect->GetScreenRect();
        screen = {r.x + r.width / 2, r.y + r.height / 2};
        return true;
    }
    auto* renderer = object->GetComponent<SpriteRenderer>();
    Camera* camera = Camera::Main(world);
    if (renderer && camera) {
        Vector3 p = camera->WorldToScreenPoint(renderer->GetBounds().center);
        screen = {p.x, p.y};
        return true;
    }
    why = "\"" + name + "\" is neither a UI element nor a sprite";
    return false;
}

FrameDue Replay::NextDue() const
{
    if (Finished() || !error_.empty()) return FrameDue::Never();
    const std::vector<Event>& frame = frames_[next_];
    // This has to be the same test for a hold as in Apply, or the frame loop would wake at the
    // wrong time.
    if (frame.size() == 1 && frame[0].kind == Event::Kind::Until) return FrameDue::AtGameTime(frame[0].seconds);
    return FrameDue::Now();
}

void Replay::Apply(World& world)
{
    if (Finished() || !error_.empty()) return;
    Input& input = world.input;
    const float height = float(world.screen.height);
    // Updates the finger's touch if the frame already has one, so that a finger is not listed
    // twice.
    auto setTouch = [&](int finger, TouchPhase phase, Vector2 p) {
        for (Touch& t : input.touches)
            if (t.fingerId == finger) {
                t.phase = phase;
                t.position = p;
                return;
            }
        input.touches.push_back({finger, p, phase});
    };
    // A hold is a frame of its own; once the clock has come, the input after it goes now.
    if (frames_[next_].size() == 1 && frames_[next_][0].kind == Event::Kind::Until) {
        if (world.time.time < frames_[next_][0].seconds) return;
        // A hold at the very end of the script has no frame after it, and passing it finishes the
        // replay.
        if (++next_ >= frames_.size()) return;
    }
    for (const Event& e : frames_[next_]) {
        // The script counts y from the top and the input from the bottom: on a screen 1280 high,
        // 100 becomes 1180. Only touch and mouse move use this, as Resolve already gives positions
        // from the bottom.
        Vector2 flipped{e.position.x, height - e.position.y};
        switch (e.kind) {
        case Event::Kind::Touch: setTouch(e.finger, TouchPhase(e.phase), flipped); break;
        case Event::Kind::MouseMove: input.mousePosition = {flipped.x, flipped.y, 0}; break;
        case Event::Kind::MouseDown:
            input.mouseButtonDown = true;
            input.mouseButtonHeld = true;
            break;
        case Event::Kind::MouseUp:
            input.mouseButtonUp = true;
            input.mouseButtonHeld = false;
            break;
        case Event::Kind::Key: input.keysDown.push_back(e.key); break;
        case Event::Kind::Type: input.inputString += e.target; break;
        case Event::Kind::Permission:
            // Leaving here or at a failed press keeps next_ where it is, but the events before it
            // in this frame have already been given.
            if (!world.app || !world.app->permissions || !world.app->permissions->AnswerDialog(e.key != 0)) {
                error_ = fileName_ + ":" + std::to_string(e.line) + ": no permission dialog is open to answer";
                return;
            }
            break;
        case Event::Kind::PressAt:
            // The place is kept in lastTap_ for the release, which does not look the object up
            // again: it may have moved or gone because of the press.
            if (!Resolve(world, e, lastTap_)) return;
            if (e.mouse) {
                input.mousePosition = {lastTap_.x, lastTap_.y, 0};
                input.mouseButtonDown = input.mouseButtonHeld = true;
            } else {
                setTouch(0, TouchPhase::Began, lastTap_);
            }
            break;
        case Event::Kind::Until: break;
        case Event::Kind::ReleaseAt:
            if (e.mouse) {
                input.mouseButtonUp = true;
                input.mouseButtonHeld = false;
            } else {
                setTouch(0, TouchPhase::Ended, lastTap_);
            }
            break;
        }
    }
    ++next_;
}

} // namespace Platform
