#pragma once
// Small tweens authored in the scene and driven by named flags, for panels that slide, grow
// or fade in: while a clip's flag is set its property goes from `from` to `to` over the
// duration (game time) and holds there; while it is clear the property rests at `from`. A
// looping clip goes on back and forth between the two for as long as its flag is set.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/ValueTraits.h"

namespace Platform {

struct AnimationClip {
    std::string flag;
    // "scale" (localScale), "position" (anchoredPosition on a UI object, else localPosition;
    // x, y), "alpha" (x, the colour alpha of the object's images, texts and sprites) or
    // "rotation" (x, degrees).
    std::string property;
    Vector3 from;
    Vector3 to;
    float duration = 0; // seconds; 0 jumps
    bool loop = false;  // from, to, from, ... every `duration`
    // Seconds after the flag is set before the clip moves; until then it holds at `from`, so
    // that one part of an animation can follow another.
    float delay = 0;
    // The object the clip moves: a child of the animator's object by name ("Badge",
    // "Badge/Shine"), as one animation moves the parts of a thing; empty for the object itself.
    std::string path;
};

class Animator : public Component {
    PLATFORM_COMPONENT(Animator)
public:
    std::vector<AnimationClip> clips;
    std::vector<std::string> flagsOnAwake; // set when the animator is created, for clips that play from the start

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const; // false for a flag never set
    // For buttons: a call takes one argument.
    void SetTrue(const std::string& name) { SetBool(name, true); }
    void SetFalse(const std::string& name) { SetBool(name, false); }

protected:
    void Awake() override;
    void OnEnable() override { settled_ = false; }
    void Update() override;

private:
    void Apply(const AnimationClip& clip, Vector3 value);
    SceneObject* Target(const AnimationClip& clip);

    std::unordered_map<std::string, bool> flags;
    std::vector<float> clipTimes; // seconds each clip has played while its flag is set
    // Every clip at rest or held at its end, with the flags unchanged since: the frame has
    // nothing to do. Lock badges on every item button rest like this nearly always.
    bool settled_ = false;
};

// Scene form: {"flag": "open", "property": "scale", "from": 0 or [x, y, z], "to": ..., "duration": 0.25,
// "loop": false, "delay": 0, "path": "Badge"}.
template <>
struct FieldTraits<AnimationClip> : ValueTraitsBase<AnimationClip> {
    static constexpr FieldKind kind = FieldKind::Other;
    static std::string TypeName() { return "AnimationClip"; }
    static std::string Load(AnimationClip& v, const nlohmann::json& j, LoadContext& context);
    static nlohmann::json Dump(const AnimationClip& v, const DumpContext& context);
};

} // namespace Platform
