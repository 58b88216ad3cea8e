#pragma once
// A backend's finger events into the frame's touches, by the same rules on every platform:
// each finger gets a small id, the lowest free one, and changes at most once a frame, so that a
// press and its release within one frame are both seen.

#include <algorithm>
#include <map>

#include "platform/runtime/Input.h"

namespace Platform {

template <class FingerKey>
class Fingers {
public:
    // False: the event waits for the next frame.
    bool Down(Input& input, FingerKey finger, Vector2 at)
    {
        const int id = Id(finger);
        Touch* touch = Find(input, id);
        // The same finger lifted and down again within one frame: the new press waits.
        if (touch && touch->phase == TouchPhase::Ended) return false;
        if (touch)
            *touch = {id, at, TouchPhase::Began};
        else
            input.touches.push_back({id, at, TouchPhase::Began});
        return true;
    }
    void Move(Input& input, FingerKey finger, Vector2 at)
    {
        auto it = ids_.find(finger);
        Touch* touch = it == ids_.end() ? nullptr : Find(input, it->second);
        if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return;
        touch->position = at;
        // A finger that went down this frame still shows Began, now where it has got to.
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    }
    // `end` is Ended, or Canceled where the system took the finger away. False: it waits.
    bool Up(Input& input, FingerKey finger, Vector2 at, TouchPhase end = TouchPhase::Ended)
    {
        auto it = ids_.find(finger);
        if (it == ids_.end()) return true;
        Touch* touch = Find(input, it->second);
        if (touch && touch->phase == TouchPhase::Began) return false; // the press is seen first
        ids_.erase(it);
        if (touch) {
            touch->position = at;
            touch->phase = end;
        }
        return true;
    }
    // Focus lost mid-press: the releases will never come.
    void CancelAll(Input& input)
    {
        for (Touch& t : input.touches) t.phase = TouchPhase::Canceled;
        ids_.clear();
    }

private:
    static Touch* Find(Input& input, int id)
    {
        auto it = std::find_if(input.touches.begin(), input.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
        return it == input.touches.end() ? nullptr : &*it;
    }
    int Id(FingerKey finger)
    {
        if (auto it = ids_.find(finger); it != ids_.end()) return it->second;
        auto taken = [&](int id) { return std::any_of(ids_.begin(), ids_.end(), [&](const auto& f) { return f.second == id; }); };
        int id = 0;
        while (taken(id)) ++id;
        ids_[finger] = id;
        return id;
    }
    std::map<FingerKey, int> ids_;
};

} // namespace Platform
