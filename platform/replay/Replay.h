#pragma once
// A replay: timed input read from a text file and fed to the frame loop, one frame at a time.
//
//   # comment
//   wait 30              frames pass (the first with the input given since the last wait)
//   wait 0.5s            the same in seconds, rounded up to whole frames
//   until 31s            frames pass until the game's clock reads 31 s (in the window it runs
//                        at the speed frames come, which a count of frames does not know)
//   touch 0 began 360 640   finger 0 goes down; also moved, stationary, ended, canceled
//   mouse move 100 200   the mouse moves; "mouse down" / "mouse up" for the primary button
//   key escape           a key goes down: escape (the back key), p, down, and for text fields
//                        backspace, enter, left, right, paste (Ctrl+V)
//   type 1A2B-C          text is typed: the rest of the line, spaces inside it kept
//   tap NAME             a finger presses the centre of an object and lifts one frame later
//   click NAME           the same with the mouse
//   tap AdClose          the close button of a shown advertisement (only in the window)
//   permission allow     the player answers the open system permission dialog (or deny)
//
// Positions are screen pixels from the top left corner. NAME is the end of an active object's
// path ("BtnItem1", "ItemPanel/BtnScrollLeft"), with "[n]" for the n-th such object from 0
// ("BtnItemGroup(Clone)[4]"); a UI object is pressed at the centre of its rectangle, a sprite
// at the centre of its bounds as the main camera shows it.

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/FrameDue.h"
#include "platform/runtime/Math.h"

namespace Platform {

class World;

class Replay {
public:
    // An hour at 60 frames a second: waits that add up to more are refused.
    static constexpr size_t kMaxFrames = 60 * 60 * 60;

    // Parses `text`; on a fault returns false with `error` naming the line.
    bool Parse(const std::string& text, const std::string& fileName);
    bool Load(const std::string& path);
    const std::string& Error() const { return error_; }

    // Adds this frame's input to the World (after the backend's own). A reference to an object
    // that cannot be found ends the replay with Error() set.
    void Apply(World& world);
    bool Finished() const { return next_ >= frames_.size(); }
    // When the replay next gives input: at the game time an "until" waits for, else every
    // frame, since its waits are counted in frames.
    FrameDue NextDue() const;
    // A NAME that is no scene object but something the app draws over the scene (the close
    // button of an advertisement): `where` gives its centre in screen pixels from the bottom
    // left, or false when it is not on the screen.
    using Target = std::function<bool(const World& world, Vector2& screen)>;
    void AddTarget(std::string name, Target where);
    // The line of the first tap or click on `name`, or 0 when there is none.
    int LinePressing(const std::string& name) const;
    size_t FrameCount() const { return frames_.size(); }
    // Where a tap on the scene object NAME (as above) goes, in screen pixels from the bottom
    // left; false and `why` when there is none.
    static bool LocateObject(const World& world, const std::string& name, Vector2& screen, std::string& why);

private:
    struct Event {
        enum class Kind { Touch, MouseMove, MouseDown, MouseUp, Key, Type, PressAt, ReleaseAt, Permission, Until } kind;
        int finger = 0;
        int phase = 0;
        Vector2 position;
        int key = 0;
        std::string target; // PressAt / ReleaseAt: the object; Type: the text
        bool mouse = false; // PressAt / ReleaseAt by mouse instead of finger
        double seconds = 0; // Until: the game time to wait for
        int line = 0;
    };
    bool Resolve(World& world, const Event& e, Vector2& screen);

    std::vector<std::vector<Event>> frames_;
    size_t next_ = 0;
    std::string error_;
    std::string fileName_;
    Vector2 lastTap_; // where the last press went down, for its release
    std::vector<std::pair<std::string, Target>> targets_;
};

} // namespace Platform
