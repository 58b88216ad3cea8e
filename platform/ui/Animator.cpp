/*
 * Moves a property of an object, or of a named child, between two values while a named flag is
 * set. SetBool stores the flag and wakes Update, which advances one time per clip, turns it into a
 * fraction between from and to, and hands the value to Apply; Apply finds the object through
 * Target. clipTimes runs parallel to clips by index, and settled_ lets Update return early once
 * nothing has moved. The last part reads and writes clips as scene JSON.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

const ClassDescription& Animator::Description()
{
    static const ClassDescription d{ClassBuilder<Animator, Component>("Animator")
                                        .Field("clips", &Animator::clips, CanBeEmpty)
                                        .Field("flagsOnAwake", &Animator::flagsOnAwake, CanBeEmpty)
                                        .Field("flags", &Animator::flags, RunTime)
                                        .Field("clipTimes", &Animator::clipTimes, RunTime)
                                        .Operation("SetTrue", &Animator::SetTrue)
                                        .Operation("SetFalse", &Animator::SetFalse)};
    return d;
}

void Animator::SetBool(const std::string& name, bool value)
{
    // try_emplace leaves an existing entry alone, so setting a flag to the value it already has
    // returns below without waking the animator. Callers may therefore repeat the same value every
    // frame at little cost.
    auto [it, added] = flags.try_emplace(name, value);
    if (!added && it->second == value) return;
    it->second = value;
    settled_ = false;
}

bool Animator::GetBool(const std::string& name) const
{
    // Uses find rather than operator[], so asking about an unknown flag adds no entry.
    auto it = flags.find(name);
    return it != flags.end() && it->second;
}

void Animator::Awake()
{
    for (const std::string& flag : flagsOnAwake) SetBool(flag, true);
}

void Animator::Update()
{
    // The size check catches clips added or removed while at rest. A clip edited in place keeps
    // the count and is picked up only after a flag change or the next OnEnable.
    if (settled_ && clipTimes.size() == clips.size()) return;
    clipTimes.resize(clips.size(), 0);
    const float dt = float(GetWorld().time.deltaTime);
    bool moving = false;
    for (size_t i = 0; i < clips.size(); ++i) {
        const AnimationClip& clip = clips[i];
        const float before = clipTimes[i];
        const float delay = std::max(clip.delay, 0.0f);
        // A looping clip needs a duration above 0, as std::fmod by 0 gives NaN. Without one it is
        // handled like a clip that jumps.
        const bool looping = clip.loop && clip.duration > 0;
        // A clear flag puts the time back to 0, so the next start waits out the delay again. A
        // looping clip wraps after the delay, which is therefore not repeated on each lap: with
        // delay 1, duration 0.5, time 1.75 and dt 0.5, 2.25 - 1 = 1.25 wraps at 1 to 0.25, giving
        // 1.25.
        if (!GetBool(clip.flag))
            clipTimes[i] = 0;
        else if (looping)
            clipTimes[i] = clipTimes[i] + dt <= delay ? clipTimes[i] + dt
                                                      : delay + std::fmod(clipTimes[i] + dt - delay, 2 * clip.duration); // there and back
        else
            clipTimes[i] = std::min(clipTimes[i] + dt, delay + std::max(clip.duration, 0.0f));
        // Still on its way (a paused game's clip too), or reset this frame.
        const bool playing = GetBool(clip.flag) && (looping || clipTimes[i] < delay + clip.duration);
        // The comparison with the earlier time also catches the frame in which a clip reaches its
        // end: playing is already false there, but the time has changed.
        moving = moving || playing || clipTimes[i] != before;
    }
    // Applied once more the frame after the last move, then left alone until a flag changes.
    settled_ = !moving;
    // Resting clips first, so that a playing clip wins over a resting one on the same property.
    for (bool playing : {false, true})
        for (size_t i = 0; i < clips.size(); ++i) {
            const AnimationClip& clip = clips[i];
            // Within one pass the clips apply in list order, so of two playing clips on the same
            // property the later one wins.
            if (GetBool(clip.flag) != playing) continue;
            // Stays 0 during the delay, which holds the clip at its from value.
            const float since = std::max(0.0f, clipTimes[i] - std::max(clip.delay, 0.0f));
            // With no duration, t jumps from 0 to 1 as soon as the delay has passed. A looping
            // clip's t runs from 0 up to 2: 0.75 seconds into a duration of 0.5 gives 1.5, which
            // the next line folds back to 0.5, halfway home.
            float t = !playing ? 0 : clip.duration > 0 ? since / clip.duration : clipTimes[i] >= clip.delay ? 1 : 0;
            if (t > 1) t = 2 - t; // the way back of a looping clip
            Apply(clip, clip.from + (clip.to - clip.from) * t);
        }
}

// Walks the path one name at a time through direct children, taking the first child that matches.
// For "Badge/Shine" the names are cut at 0 to 5 and 6 to 11. An empty path skips the loop and
// gives the animator's own object; a missing part gives null.
SceneObject* Animator::Target(const AnimationClip& clip)
{
    SceneObject* object = &GetSceneObject();
    // Looked up each time: only clips on their way are applied, and the parts may be renamed.
    for (size_t at = 0; object && at < clip.path.size();) {
        // For the last name find returns npos, which std::min turns into the end of the path.
        size_t end = std::min(clip.path.find('/', at), clip.path.size());
        const std::string_view name(clip.path.data() + at, end - at);
        SceneObject* found = nullptr;
        for (size_t c = 0; c < object->ChildCount() && !found; ++c)
            if (object->GetChild(c)->GetName() == name) found = object->GetChild(c);
        object = found;
        at = end + 1;
    }
    return object;
}

void Animator::Apply(const AnimationClip& clip, Vector3 value)
{
    SceneObject* target = Target(clip);
    if (!target) return; // a part the scene does not have
    SceneObject& object = *target;
    if (clip.property == "scale") {
        object.localScale = value;
    } else if (clip.property == "position") {
        // On a UI object only x and y are used, and z is dropped.
        if (auto* rt = object.GetComponent<RectTransform>())
            rt->anchoredPosition = {value.x, value.y};
        else
            object.localPosition = value;
    } else if (clip.property == "alpha") {
        // Reaches each Graphic and SpriteRenderer on this object but none on its children. The IsA
        // tests are what make the static_casts valid.
        for (const auto& c : object.Components()) {
            if (c->Class().IsA(Graphic::Description()))
                static_cast<Graphic&>(*c).color.a = value.x;
            else if (c->Class().IsA(SpriteRenderer::Description()))
                static_cast<SpriteRenderer&>(*c).color.a = value.x;
        }
    } else if (clip.property == "rotation") {
        object.localRotation = value.x;
    }
}

namespace {

// Must match the names Apply compares with: a property listed only here would load without
// complaint and then move nothing.
constexpr const char* Properties[] = {"scale", "position", "alpha", "rotation"};

std::string LoadValue(Vector3& v, const Json& j)
{
    // One number fills all three parts, so 2 becomes {2, 2, 2}: an even scale, and also enough for
    // alpha and rotation, which read only x.
    if (std::optional<float> x = JsonFloat(j)) {
        v = {*x, *x, *x};
        return "";
    }
    // Writes through a pointer to x, which relies on x, y and z lying next to each other in
    // Vector3.
    return LoadFloats(&v.x, 3, j, "a number or [x, y, z]");
}

} // namespace

std::string FieldTraits<AnimationClip>::Load(AnimationClip& v, const Json& j, LoadContext&)
{
    if (!j.is_object())
        return Detail::Expected("a clip: {\"flag\", \"property\", \"from\", \"to\", \"duration\"}", j);
    // Filled in place of v, which is assigned only after the checks have passed, so a failed load
    // leaves the caller's clip as it was. An empty string returned means success.
    AnimationClip loaded;
    for (const auto& [key, value] : j.items()) {
        std::string problem;
        if (key == "flag") {
            if (!value.is_string() || value.get<std::string>().empty()) problem = Detail::Expected("a flag name", value);
            else loaded.flag = value.get<std::string>();
        } else if (key == "property") {
            bool known = value.is_string() && std::find(std::begin(Properties), std::end(Properties), value.get<std::string>()) !=
                                                  std::end(Properties);
            if (!known) problem = Detail::Expected("\"scale\", \"position\", \"alpha\" or \"rotation\"", value);
            else loaded.property = value.get<std::string>();
        } else if (key == "from") {
            problem = LoadValue(loaded.from, value);
        } else if (key == "to") {
            problem = LoadValue(loaded.to, value);
        } else if (key == "duration") {
            std::optional<float> seconds = JsonFloat(value);
            if (!seconds || *seconds < 0) problem = Detail::Expected("0 or more seconds", value);
            else loaded.duration = *seconds;
        } else if (key == "loop") {
            if (!value.is_boolean()) problem = Detail::Expected("true or false", value);
            else loaded.loop = value.get<bool>();
        } else if (key == "delay") {
            std::optional<float> seconds = JsonFloat(value);
            if (!seconds || *seconds < 0) problem = Detail::Expected("0 or more seconds", value);
            else loaded.delay = *seconds;
        } else if (key == "path") {
            if (!value.is_string() || value.get<std::string>().empty()) problem = Detail::Expected("a child's name, or names joined by /", value);
            else loaded.path = value.get<std::string>();
        } else {
            // An unknown key is an error rather than skipped, so a misspelt optional key cannot
            // quietly leave its default in force.
            return "unknown key \"" + key + "\" (expected flag, property, from, to, duration, loop, delay, path)";
        }
        if (!problem.empty()) return "\"" + key + "\": " + problem;
    }
    // The remaining keys keep their defaults from AnimationClip; a clip without a duration jumps.
    for (const char* required : {"flag", "property", "from", "to"})
        if (!j.contains(required)) return std::string("expected a \"") + required + "\"";
    v = std::move(loaded);
    return "";
}

Json FieldTraits<AnimationClip>::Dump(const AnimationClip& v, const DumpContext&)
{
    Json j = {{"flag", v.flag},
              {"property", v.property},
              {"from", {v.from.x, v.from.y, v.from.z}},
              {"to", {v.to.x, v.to.y, v.to.z}},
              {"duration", v.duration},
              {"loop", v.loop}};
    // Delay and path are written only when they differ from their defaults, which Load restores
    // when the keys are absent.
    if (v.delay > 0) j["delay"] = v.delay;
    if (!v.path.empty()) j["path"] = v.path;
    return j;
}

} // namespace Platform
