/*
 * Supplies what the advertising tests run on: a quick profile, scenes as JSON text or trees, and a
 * game that records its log. The scenes build on each other, AllAdsScene and UnlockScene both
 * taking in the controllers of AdsOnlyScene. AdsGame hooks into the log, builds the game, sets
 * platform and advertising ids and then loads the scene; after that a test steps frames and asks
 * for the lines written. Lines can come from other threads, so a mutex guards their list.
 */
#include "AdsFixture.h"

#include <algorithm>
#include <mutex>

#include "platform/runtime/Log.h"

namespace TestSupport {

using Json = nlohmann::json;

Platform::SimAdsProfile QuickProfile()
{
    Platform::SimAdsProfile p;
    p.name = "test";
    // Both networks get the same values. A fill of 1 is the top of its range, so tests that want a
    // missing advertisement lower it themselves.
    for (Platform::SimNetworkProfile* net : {&p.primary, &p.fallback}) {
        net->initDelay = 0.5;
        for (Platform::SimAdKindProfile* kind : {&net->rewarded, &net->interstitial, &net->banner}) {
            kind->fill = 1;
            kind->loadDelay = 0.5;
            kind->length = 2;
        }
    }
    p.viewer = Platform::SimViewer::Watch;
    p.viewerAfter = 1;
    return p;
}

std::string AdsOnlyScene()
{
    // UnlockScene takes only objects[0] of this scene, so the controllers must stay together on
    // one object.
    return R"({"name": "ads", "objects": [{"name": "Ads", "components": [
        {"type": "CarefulAdmobIniter"}, {"type": "CarefulRewardAdmobAds"}, {"type": "OstraAdsIniter"},
        {"type": "OstraAdsInterstitial"}, {"type": "OstraAdsBanner"}, {"type": "OstraAdsReward"}]}]})";
}

std::string AllAdsScene()
{
    Json scene = Json::parse(AdsOnlyScene());
    // The brace depth matters: {"type", x} is a pair, one more brace makes it an object, and a
    // third makes the array of components around that object.
    scene["objects"].push_back({{"name", "InterstitialAds"}, {"components", {{{"type", "InterstitialAds"}}}}});
    scene["objects"].push_back({{"name", "BannerAds"}, {"components", {{{"type", "BannerAds"}}}}});
    return scene.dump();
}

namespace {

// Searches depth first, a parent before its children, and returns the first match or null. The
// pointer leads into the tree itself, so edits through it change the scene, and growing the array
// that holds the object can make it dangle.
Json* FindNamed(Json& objects, const std::string& name)
{
    for (Json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (Json* found = FindNamed(o["children"], name)) return found;
    }
    return nullptr;
}

// Both anchors sit on the parent's centre, so `size` is the full size and `pos` the offset from
// that centre. The dialog's buttons, 200 wide at -115 and 115, thus leave a gap of 30.
Json Rect(Json size, Json pos = {0, 0})
{
    return {{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}},
            {"sizeDelta", size}, {"anchoredPosition", pos}};
}

Json Call(const std::string& method, Json argument = nullptr)
{
    // The target is fixed: clicks go to the Locking component that UnlockScene puts on the canvas.
    Json c = {{"target", "canvas"}, {"component", "Locking"}, {"method", method}};
    if (!argument.is_null()) c["argument"] = argument;
    return c;
}

} // namespace

Json UnlockScene()
{
    Json scene = Json::parse(ReadFile(DRESSUP_TEST_DIR "/scenes/screen.json"));
    Json& objects = scene["objects"];
    // The flag goes into components[0], so the item data must stay the first component of both
    // templates.
    for (Json& t : scene["templates"])
        if (t["id"] == "tshirt_purple" || t["id"] == "shirt_blue") t["components"][0]["locking"] = true;

    // The lookups here are dereferenced unchecked: screen.json must keep objects with these names.
    Json& catalogue = *FindNamed(objects, "Catalogue");
    // A copy, not a reference, so it can be changed and pushed into the very array it came from.
    // Each copy needs an id of its own, because the lists below name groups by id.
    Json tops = *FindNamed(catalogue["children"], "Tops");
    Json topsCopy = tops;
    topsCopy["id"] = "group_tops_copy";
    topsCopy["name"] = "Tops Copy";
    Json topsB = tops;
    topsB["id"] = "group_tops_b";
    topsB["name"] = "Tops B";
    topsB["components"][0]["items"] = {"shirt_blue", "dress_green", "tshirt_red", "tshirt_purple"};
    catalogue["children"].push_back(topsCopy);
    catalogue["children"].push_back(topsB);
    // Looked up only after the two groups are pushed, since a growing array may move its elements.
    // For the same reason `clothes` must not be used once `second` is pushed.
    Json& clothes = *FindNamed(catalogue["children"], "Clothes");
    clothes["components"][0]["groups"] = {"group_skin", "group_tops_copy", "group_tops", "group_bottoms"};
    Json second = clothes;
    second["id"] = "list_second";
    second["name"] = "Second";
    second["components"][0]["groups"] = {"group_shoes", "group_bottoms", "group_tops_b"};
    catalogue["children"].push_back(second);
    for (Json& o : objects)
        for (Json& c : o.value("components", Json::array()).empty() ? Json::array_t{} : o["components"].get_ref<Json::array_t&>())
            if (c["type"] == "GameDressUp") c["itemGroupsLists"] = {"list_clothes", "list_second"};

    Json& lockIcon = *FindNamed(objects, "LockIcon");
    lockIcon["id"] = "lock_stub";
    // The click hands over the icon's new id, so the two texts must agree. Json::array is spelled
    // out because braces around a single value can be read as that value instead of an array of
    // one.
    for (Json& c : lockIcon["components"])
        if (c["type"] == "Button") c["onClick"] = Json::array({Call("BtnLock", "lock_stub")});

    Json& canvas = *FindNamed(objects, "Canvas");
    // The ids named here belong to objects added further down: the dialog and the two extra locks.
    canvas["components"].push_back({{"type", "Locking"}, {"dialogReward", "dialog_reward"}, {"unlock", {"extra_a", "extra_b"}}});
    // Stretched over its whole parent by anchors from 0 to 1 and no extra size. LoadingReward
    // finds the bar and the buttons by the ids their objects carry below.
    Json dialog = {
        {"name", "DialogReward"},
        {"id", "dialog_reward"},
        {"components",
         {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
          {{"type", "Image"}, {"color", {0, 0, 0, 0.4}}},
          {{"type", "LoadingReward"}, {"fillLoading", "reward_fill"}, {"btnNo", "reward_no"}, {"btnYes", "reward_yes"},
           {"dialog", "dialog_reward"}}}},
        {"children",
         {{{"name", "Loading"},
           {"components",
            {Rect({400, 100}), {{"type", "Animator"}, {"clips", {{{"flag", "inDownload"}, {"property", "scale"}, {"from", {0, 0, 1}}, {"to", {1, 1, 1}}, {"duration", 0.25}}}}}}},
           {"children", {{{"name", "Fill"}, {"id", "reward_fill"}, {"components", {Rect({380, 20}), {{"type", "Image"}, {"imageType", "Filled"}, {"fillAmount", 0}}}}}}}},
          {{"name", "BtnYes"}, {"id", "reward_yes"}, {"components", {Rect({200, 90}, {-115, -200}), {{"type", "Image"}}, {{"type", "Button"}, {"onClick", Json::array({Call("BtnReward")})}}}}},
          {{"name", "BtnNo"}, {"id", "reward_no"}, {"components", {Rect({200, 90}, {115, -200}), {{"type", "Image"}}, {{"type", "Button"}, {"onClick", Json::array({Call("BtnNoReward")})}}}}}}}};
    (*FindNamed(canvas["children"], "SafeArea"))["children"].push_back(dialog);
    // Pushed last, because the references taken above lead into `objects`, which may move its
    // elements when it grows.
    objects.push_back({{"name", "ExtraLockA"}, {"id", "extra_a"}});
    objects.push_back({{"name", "ExtraLockB"}, {"id", "extra_b"}});
    objects.push_back(Json::parse(AdsOnlyScene())["objects"][0]);
    return scene;
}

namespace {
// The sink runs on whichever thread logs, so it, Times and Count take this lock.
std::mutex linesMutex;
}

AdsGame::AdsGame(const Platform::SimAdsProfile& profile, const std::string& sceneJson, const std::string& settingsFile,
                 Platform::RuntimePlatform platform)
{
    // Added before the game exists, so lines from its construction are kept too; game_ is still
    // null then and they get time 0.
    sink_ = Platform::Log::AddSink([this](Platform::LogLevel, const std::string& text) {
        std::lock_guard lock(linesMutex);
        lines_.push_back({text, std::this_thread::get_id(), game_ ? game_->world().time.time : 0});
    });
    game_ = std::make_unique<Game>(settingsFile, &profile);
    // Set before Load, so that the scene's controllers come to life with the platform and ids in
    // place.
    game_->app().platform = platform;
    game_->app().deployment.SetText("primaryAds", "rewardedAndroid", "test-primary-rewarded");
    game_->app().deployment.SetText("primaryAds", "interstitialAndroid", "test-primary-interstitial");
    game_->app().deployment.SetText("primaryAds", "bannerAndroid", "test-primary-banner");
    game_->app().deployment.SetText("fallbackAds", "androidGameId", "test-game");
    game_->Load(sceneJson);
}

AdsGame::~AdsGame()
{
    // The game goes while the sink still listens. The sink captures `this`, so it must be removed
    // before the members are destroyed.
    game_.reset();
    Platform::Log::RemoveSink(sink_);
}

bool AdsGame::RunUntil(const std::function<bool()>& done, double seconds)
{
    // Counts 60 frames to the second, so 1.5 seconds give at most 90. The check comes before each
    // frame and once more after the last, so 0 seconds still checks once.
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

std::string AdsGame::SettingsFile()
{
    // Unsaved changes are written first; otherwise the file could lag behind the settings in
    // memory.
    if (game_->settings().IsDirty()) (void)game_->settings().Flush();
    return ReadFile(game_->dataDir + "/settings.json");
}

std::vector<double> AdsGame::Times(const std::string& prefix) const
{
    std::lock_guard lock(linesMutex);
    std::vector<double> times;
    // rfind from position 0 can match only at the start of the line, so an empty prefix takes
    // every line.
    for (const Line& l : lines_)
        if (l.text.rfind(prefix, 0) == 0) times.push_back(l.time);
    return times;
}

bool AdsGame::Logged(const std::string& text) const { return Count(text) > 0; }

size_t AdsGame::Count(const std::string& text) const
{
    std::lock_guard lock(linesMutex);
    // The whole line must be equal, unlike the prefix that Times takes.
    return size_t(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

} // namespace TestSupport
