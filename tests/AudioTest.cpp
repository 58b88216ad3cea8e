// Audio: the stored switches, sound effects, the music player and its helpers, the audio
// source's clock and clips in scene files.
#include <memory>
#include <optional>

#include "TestSupport.h"
#include "audio/AudioComponents.h"
#include "audio/RandomAudiotrackPlayer.h"
#include "audio/Settings.h"
#include "audio/Sound.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace Platform;
using Tovi::Audio::RandomAudiotrackPlayer;
using Tovi::Audio::Settings;
using Tovi::Audio::Sound;

namespace {

// The tests count on each frame of the game lasting 1/60 s, and turn seconds into frames with
// this.
constexpr int Fps = 60;

// Three tracks of 30, 60 and 5 seconds, two interface sounds, the icons of the music button.
const std::string Assets = R"(
  "clips": [{"name": "calm", "path": "audio/music_calm.ogg", "length": 30},
            {"name": "bright", "path": "audio/music_bright.ogg", "length": 60},
            {"name": "short", "path": "audio/music_short.ogg", "length": 5},
            {"name": "click", "path": "audio/sfx_click.ogg", "length": 0.25},
            {"name": "pop", "path": "audio/sfx_pop.ogg", "length": 0.5}],
  "sprites": [{"name": "on", "texture": "sprites/doll.svg"}, {"name": "off", "texture": "sprites/doll.svg"}],)";

// The extra text is pasted inside the player's component straight after its tracks, so it has to
// begin with a comma. Tracks are numbered from 0: calm (30 s), bright (60 s), short (5 s).
std::string Player(const std::string& extra = "")
{
    return R"({"name": "Music", "components": [{"type": "AudioSource"}, {"type": "AudioListener"},
        {"type": "RandomAudiotrackPlayer", "tracks": ["calm", "bright", "short"])" + extra + "}]}";
}

// The button's click is aimed at its own object by id, where the toggle component sits beside it.
const std::string MusicButton = R"({"id": "btn", "name": "BtnMusic", "components": [{"type": "RectTransform"},
    {"type": "Image"}, {"type": "ButtonToggleMusic", "musicOn": "on", "musicOff": "off"},
    {"type": "Button", "onClick": [{"target": "btn", "method": "ToggleMusic"}]}]})";

// The game's components, the audio ones among them, on a headless World.
class AudioGame {
public:
    AudioGame() { DressUpApp::RegisterAllComponents(registry); }
    void Load(const std::string& objects)
    {
        // The asset text ends in a comma, so the objects can follow it directly. A failed ASSERT
        // returns from Load only, and the calling test carries on with whatever was loaded.
        SceneLoader loader(world(), registry);
        ASSERT_EQ(loader.LoadBuffer("{" + Assets + R"("objects": [)" + objects + "]}", "test.json").error, "");
    }
    World& world() { return game.world(); }
    SettingsStore& store() { return game.settings(); }
    void Frames(int count) { game.Frames(count); }
    // Adding 0.5 rounds to the nearest frame. 20 s less one frame should be 1199 frames, but a
    // product a hair below that would be cut to 1198 without it.
    void Seconds(double seconds) { Frames(int(seconds * Fps + 0.5)); }
    SceneObject& Object(const std::string& path) { return game.Object(path); }
    // Needs a player in the loaded scene, as the pointer is followed unchecked.
    RandomAudiotrackPlayer& player() { return *world().FindObjectOfType<RandomAudiotrackPlayer>(); }
    AudioSource& musicSource() { return *Object("Music").GetComponent<AudioSource>(); }
    // The clip that the music plays, or "" when silent.
    std::string Playing()
    {
        AudioSource& source = musicSource();
        return source.IsPlaying() ? source.clip->name : "";
    }
    std::shared_ptr<AudioClip> Clip(const std::string& name) { return world().assets.Get<AudioClip>(name); }

    // Members are built in this order and torn down in reverse, so the log is listening before the
    // game exists and until after it is gone.
    TestSupport::LogCapture log;
    TestSupport::Game game;
    ComponentRegistry registry;
};

int InfoCount(const TestSupport::LogCapture& log, const std::string& text)
{
    int n = 0;
    // The whole line has to match; a longer message that merely contains the text is not counted.
    for (const std::string& line : log.Lines(LogLevel::Info)) n += line == text;
    return n;
}

// ---- the stored switches -------------------------------------------------------------------

TEST(AudioSettingsTest, StoredValuesReadAsSwitchesAndAbsentKeysAsOn)
{
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // Any number but 0 reads as on, -1 and 5 included. The empty case writes no key at all, which
    // is different from storing 0. In a failure message 999 stands for that absent key.
    for (auto [stored, on] : {Case{std::nullopt, true}, Case{0, false}, Case{1, true}, Case{5, true}, Case{-1, true}}) {
        SettingsStore store(TestSupport::MakeTempDir() + "/settings.json");
        if (stored) {
            store.SetInt("music", *stored);
            store.SetInt("sound", *stored);
        }
        EXPECT_EQ(Settings::IsMusicOn(&store), on) << (stored ? *stored : 999);
        EXPECT_EQ(Settings::IsSoundOn(&store), on) << (stored ? *stored : 999);
    }
    EXPECT_TRUE(Settings::IsMusicOn(nullptr)) << "without a store the defaults hold";
}

TEST(AudioSettingsTest, OnlyAChangeIsWrittenAndAnnouncedOnce)
{
    SettingsStore store(TestSupport::MakeTempDir() + "/settings.json");
    // Declared after the store it points to, so the world is destroyed first and its pointer never
    // dangles.
    World world;
    world.settings = &store;
    int music = 0, sound = 0;
    auto musicToken = Settings::onMusicSettingChanged(world).Subscribe([&](const SettingsStore&) { ++music; });
    auto soundToken = Settings::onSoundSettingChanged(world).Subscribe([&](const SettingsStore&) { ++sound; });

    // The setter compares with the value as read, default included, so asking for what already
    // holds neither creates a key nor calls a subscriber.
    Settings::SetMusicOn(world, true); // a fresh store already reads on
    EXPECT_FALSE(store.HasKey("music"));
    EXPECT_EQ(music, 0);

    Settings::SetMusicOn(world, false);
    EXPECT_EQ(store.GetInt("music", -1), 0);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(sound, 0) << "the other switch is not announced";
    Settings::SetMusicOn(world, false);
    EXPECT_EQ(music, 1);

    // Off and on again are two real changes, hence two calls, although the stored value ends where
    // the default began.
    Settings::SetSoundOn(world, false);
    Settings::SetSoundOn(world, true);
    EXPECT_EQ(store.GetInt("sound", -1), 1);
    EXPECT_EQ(sound, 2);
    // The callbacks hold references to local counters, so they are taken off while those are still
    // alive.
    Settings::onMusicSettingChanged(world).Unsubscribe(musicToken);
    Settings::onSoundSettingChanged(world).Unsubscribe(soundToken);
}

// ---- sound effects -------------------------------------------------------------------------

TEST(AudioSoundTest, EffectsPlayOnlyWithTheSoundOnButLoopsStopEitherWay)
{
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        AudioGame game;
        game.Load(R"({"name": "Fx", "components": [{"type": "AudioSource"}]})");
        AudioSource& source = *game.Object("Fx").GetComponent<AudioSource>();
        // Has to come before the calls below, which look at the switch when they are made.
        Settings::SetSoundOn(game.world(), soundOn);

        Sound::StartLooping(&source, game.Clip("calm"));
        EXPECT_EQ(source.IsPlaying(), soundOn);
        Sound::Play(&source, game.Clip("click"));
        const std::shared_ptr<AudioClip> choice[] = {game.Clip("click"), game.Clip("pop")};
        Sound::PlayRandom(&source, choice, 0.5f);
        EXPECT_EQ(source.OneShotsPlaying(), soundOn ? 2u : 0u);
        EXPECT_EQ(source.IsPlaying(), soundOn) << "a one-shot does not cut the loop";
        if (!soundOn) {
            // The world's generator is compared with a new one: both give the same next number
            // only if none was taken from the world's. This rests on the two starting from the
            // same state, and the wide range makes a chance match unlikely.
            EXPECT_EQ(game.world().random.Range(0, 1 << 30), Random().Range(0, 1 << 30)) << "no number was drawn";
        }

        // In the round with the sound off no loop is running yet. The switch goes on just long
        // enough to start one, then back, so that StopLooping has something to stop while the
        // sound is off.
        Settings::SetSoundOn(game.world(), true);
        Sound::StartLooping(&source, game.Clip("calm"));
        Settings::SetSoundOn(game.world(), soundOn);
        Sound::StopLooping(&source);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_FALSE(source.loop);
    }
}

// ---- the audio source ----------------------------------------------------------------------

TEST(AudioSourceTest, KeepsTimeInRealSecondsAndEndsOrWrapsAtTheClipsLength)
{
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looped" : "once");
        AudioGame game;
        game.Load(R"({"name": "Fx", "components": [{"type": "AudioSource", "clip": "pop", "playOnAwake": true, "loop": )" +
                  std::string(loop ? "true" : "false") + "}]}");
        // The clip lasts 0.5 s, which is 30 frames. Frame 29 is still inside it, frame 30 ends it
        // or wraps it to 0, and 15 more frames bring the loop to 0.25 s.
        game.world().SetTimeScale(0); // a paused game still hears its sounds run out
        AudioSource& source = *game.Object("Fx").GetComponent<AudioSource>();
        game.Frames(29);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_NEAR(source.GetTime(), 29.0 / Fps, 1e-9);
        game.Frames(1);
        EXPECT_EQ(source.IsPlaying(), loop);
        game.Frames(15);
        EXPECT_NEAR(source.GetTime(), loop ? 0.25 : 0, 1e-9);
        source.Pause();
        game.Frames(30);
        EXPECT_FALSE(source.IsPlaying());
        // Resuming brings back the loop that was interrupted, but must not revive the single play
        // that had already run out.
        source.UnPause();
        EXPECT_EQ(source.IsPlaying(), loop) << "a pause keeps the place";
    }
}

// Records what a source asks of the speakers.
class RecordingDevice : public AudioDevice {
public:
    // The handle is not recorded, so the log can only be read for a single source. to_string
    // writes six decimals, which is why 0.5 appears as 0.500000 in the expected calls.
    void Play(Handle, const AudioClip& clip, bool loop, float volume) override
    {
        calls.push_back("play " + clip.name + (loop ? " looped " : " ") + std::to_string(volume));
    }
    void PlayOneShot(Handle, const AudioClip& clip, float volume) override
    {
        calls.push_back("one-shot " + clip.name + " " + std::to_string(volume));
    }
    void Stop(Handle) override { calls.push_back("stop"); }
    void SetPaused(Handle, bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void SetVolume(Handle, float volume) override { calls.push_back("volume " + std::to_string(volume)); }
    void Release(Handle) override { calls.push_back("release"); }
    std::vector<std::string> calls;
};

TEST(AudioSourceTest, SendsItsSoundToTheWorldsDevice)
{
    // Lives outside the block because the world holds a bare pointer to it, and the teardown of
    // the game must still find it there.
    RecordingDevice device;
    {
        AudioGame game;
        game.world().audio = &device;
        game.Load(R"({"name": "Fx", "components": [{"type": "AudioSource", "clip": "calm", "loop": true, "volume": 0.5}]})");
        AudioSource& source = *game.Object("Fx").GetComponent<AudioSource>();
        source.Play();
        source.PlayOneShot(game.Clip("click"), 0.5f);
        // Setting the field sends nothing by itself; the frame that follows lets the source notice
        // it and pass on volume 0.
        source.mute = true;
        game.Frames(1);
        source.Stop();
        game.world().Destroy(source.GetSceneObject());
        game.Frames(1);
    }
    // The one-shot's 0.25 is its own 0.5 times the source's 0.5. The order is part of the check,
    // and so is the single stop: destroying a source that is already stopped adds only the
    // release.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"play calm looped 0.500000", "one-shot click 0.250000", "volume 0.000000",
                                                      "stop", "release"}));
}

// ---- the music player ----------------------------------------------------------------------

TEST(AudioMusicTest, MusicOffAtStartPlaysNothingUntilSwitchedOn)
{
    AudioGame game;
    // Stored before loading, because the player decides whether to start while the scene is
    // loaded.
    game.store().SetInt("music", 0);
    game.Load(Player());
    game.Frames(1);
    EXPECT_EQ(game.Playing(), "");
    EXPECT_EQ(game.player().CurrentTrack(), -1);
    EXPECT_EQ(game.world().RunningRoutineCount(), 0u);

    // No frame passes before the next check, so the player must answer the change within this very
    // call.
    Settings::SetMusicOn(game.world(), true);
    EXPECT_EQ(game.Playing(), "calm");
    EXPECT_EQ(game.player().CurrentTrack(), 0);
}

TEST(AudioMusicTest, PlayingThePlayingTrackChangesNothingButAStoppedOneRestarts)
{
    AudioGame game;
    game.Load(Player(R"(, "playOnAwake": false)"));
    RandomAudiotrackPlayer& player = game.player();
    EXPECT_EQ(game.Playing(), "");
    player.Play(2);
    game.Seconds(2);
    // Taken as a reference, so that the checks below see only what later calls to Play add.
    size_t routines = game.world().RunningRoutineCount();
    player.Play(2);
    EXPECT_NEAR(game.musicSource().GetTime(), 2.0, 1e-9);
    EXPECT_EQ(game.world().RunningRoutineCount(), routines) << "no second switch";

    // Stops the source behind the player's back. The switch from the first start stays pending, so
    // the restart adds a second one.
    game.musicSource().Stop();
    player.Play(2);
    EXPECT_EQ(game.Playing(), "short");
    EXPECT_EQ(game.musicSource().GetTime(), 0);
    EXPECT_EQ(game.world().RunningRoutineCount(), routines + 1);

    // The tracks run from 0 to 2, which makes 3 the first number out of range. It is logged and
    // the current track plays on.
    player.Play(3);
    EXPECT_EQ(game.log.Errors(), (std::vector<std::string>{"RandomAudiotrackPlayer on object Music has no track 3"}));
    EXPECT_EQ(game.Playing(), "short");
}

TEST(AudioMusicTest, ASourceThatCannotPlayStillGetsItsSwitchAndTheMusicComesInLater)
{
    AudioGame game;
    game.Load(R"({"name": "Music", "components": [{"type": "AudioSource", "enabled": false}, {"type": "AudioListener"},
        {"type": "RandomAudiotrackPlayer", "tracks": ["calm", "bright"]}]})");
    EXPECT_EQ(game.Playing(), "");
    EXPECT_EQ(game.player().CurrentTrack(), 0);
    EXPECT_EQ(game.world().RunningRoutineCount(), 1u) << "the switch starts whether the source played or not";
    // 10 s and then 20 s make the 30 s of the first track. Enabling the source in between starts
    // nothing; the music waits for the switch.
    game.Seconds(10);
    game.musicSource().SetEnabled(true);
    EXPECT_EQ(game.Playing(), "");
    game.Seconds(20);
    EXPECT_EQ(game.Playing(), "calm") << "the switch at 30 s starts track 0";
    // Still one: the switch that fired has set up the next.
    EXPECT_EQ(game.world().RunningRoutineCount(), 1u);
}

TEST(AudioMusicTest, TheSwitchFromTheFirstStartFiresAfterItsTracksLengthInRealTime)
{
    AudioGame game;
    game.Load(Player());
    game.world().SetTimeScale(0.5); // the switch follows the clock on the wall
    EXPECT_EQ(game.Playing(), "calm");
    game.Seconds(10);
    // Starting track 1 at 10 s does not cancel the switch set by the first start. With scaled time
    // that switch would come at 60 s instead of 30.
    game.player().Play(1);
    EXPECT_EQ(game.Playing(), "bright");
    // Stops one frame short of the 30 s mark, so the single frame after it pins the switch to the
    // exact frame.
    game.Seconds(20 - 1.0 / Fps);
    EXPECT_EQ(game.Playing(), "bright");
    game.Frames(1);
    EXPECT_EQ(game.Playing(), "calm") << "30 s after the first start, whatever is left of track 1";
    EXPECT_EQ(game.musicSource().GetTime(), 0);
}

TEST(AudioMusicTest, TrackZeroRestartsWhenItRunsOut)
{
    AudioGame game;
    game.Load(Player());
    // The track's end and its switch fall on the same frame, so there is no silent frame between
    // the two plays.
    game.Seconds(30);
    EXPECT_EQ(game.Playing(), "calm");
    EXPECT_EQ(game.musicSource().GetTime(), 0) << "started again on the frame it ended";
    game.Seconds(15);
    EXPECT_NEAR(game.musicSource().GetTime(), 15, 1e-6);
}

TEST(AudioMusicTest, SwitchingMusicOffDropsThePendingSwitches)
{
    AudioGame game;
    game.Load(Player());
    game.Seconds(10);
    game.player().Play(1); // pending: 0 at 30 s (first start) and at 70 s (this one)
    game.Seconds(5);
    Settings::SetMusicOn(game.world(), false);
    EXPECT_EQ(game.Playing(), "");
    EXPECT_EQ(InfoCount(game.log, "Sound Off"), 1);
    game.Seconds(5);
    Settings::SetMusicOn(game.world(), true); // at 20 s: track 1 again, its switch at 80 s
    EXPECT_EQ(game.Playing(), "bright");
    // Runs to one frame before 80 s, past both 30 s and 70 s, so a switch left over from before
    // the music went off would show here as track 0.
    game.Seconds(60 - 1.0 / Fps);
    EXPECT_EQ(game.Playing(), "bright") << "neither the 30 s nor the 70 s switch fired";
    game.Frames(1);
    EXPECT_EQ(game.Playing(), "calm");
}

TEST(AudioMusicTest, MusicSelectorReplacesTheTracksOnlyWhenItHasSome)
{
    struct Case {
        const char* tracks;
        std::string playing;
        int soundOffs;
    };
    // An empty list leaves the player's three tracks and its music alone. One track replaces them
    // all, and the single "Sound Off" shows that the running music was stopped once on the way.
    for (auto [tracks, playing, soundOffs] : {Case{"[]", "calm", 0}, Case{R"(["bright"])", "bright", 1}}) {
        SCOPED_TRACE(tracks);
        AudioGame game;
        // Before the player in the scene: it must still find it ready to play.
        game.Load(R"({"name": "Selector", "components": [{"type": "MusicSelector", "musicTracks": )" + std::string(tracks) +
                  "}]}, " + Player());
        EXPECT_EQ(game.Playing(), playing);
        EXPECT_EQ(InfoCount(game.log, "Sound Off"), soundOffs);
        EXPECT_EQ(game.player().Tracks().size(), soundOffs ? 1u : 3u);
        EXPECT_EQ(game.log.Errors(), std::vector<std::string>{});
    }
}

TEST(AudioMusicTest, BGMusicAsksForItsTrackAtTheFirstFrame)
{
    AudioGame game;
    game.Load(Player() + R"(, {"name": "Scene", "components": [{"type": "BGMusic", "MusicNumber": 1}]})");
    // The player starts track 0 during loading, and the request for track 1 takes over only once a
    // frame has run.
    EXPECT_EQ(game.Playing(), "calm");
    game.Frames(1);
    EXPECT_EQ(game.Playing(), "bright");

    AudioGame alone;
    alone.Load(R"({"name": "Scene", "components": [{"type": "BGMusic", "MusicNumber": 1}]})");
    // The only demand here is that the frame passes without a player to ask.
    alone.Frames(1); // no player, no music, no harm
}

// ---- the music button ----------------------------------------------------------------------

TEST(AudioButtonTest, TogglesTheMusicShowsItAndKeepsItForTheNextRun)
{
    std::string storePath;
    {
        AudioGame game;
        storePath = game.store().Path();
        game.Load(Player() + ", " + MusicButton);
        auto& button = *game.Object("BtnMusic").GetComponent<Button>();
        auto& icon = *game.Object("BtnMusic").GetComponent<Image>();
        EXPECT_EQ(icon.sprite->name, "on");

        button.Press();
        game.Frames(1);
        EXPECT_EQ(icon.sprite->name, "off");
        EXPECT_EQ(game.Playing(), "");
        // A new store is opened on the path so that the value comes from the file and not from the
        // memory of the running game.
        EXPECT_EQ(SettingsStore(storePath).GetInt("music", -1), 0) << "on disk after the frame";

        {
            // A second World on the same file starts silent, and its press leaves the first alone.
            SettingsStore store(storePath);
            World next;
            next.settings = &store;
            // Written out here because the helper's Load fills only its own world.
            std::string scene = "{" + Assets + R"("objects": [)" + Player() + ", " + MusicButton + "]}";
            ASSERT_TRUE(SceneLoader(next, game.registry).LoadBuffer(scene, "next.json").Ok());
            auto* nextPlayer = next.FindObjectOfType<RandomAudiotrackPlayer>();
            EXPECT_EQ(nextPlayer->CurrentTrack(), -1);
            EXPECT_EQ(next.FindObjectOfType<Image>()->sprite->name, "off");
            // The log capture hears both worlds, so the count is taken before the press and
            // compared after it.
            int soundOffs = InfoCount(game.log, "Sound Off");
            next.FindObjectOfType<Button>()->Press();
            EXPECT_EQ(nextPlayer->CurrentTrack(), 0);
            EXPECT_EQ(InfoCount(game.log, "Sound Off"), soundOffs) << "the first player heard nothing";
            EXPECT_EQ(icon.sprite->name, "off");
            EXPECT_EQ(game.Playing(), "");
        }

        // The second world has just written on to the shared file, but this game still holds its
        // own value, off, and so the press turns its music on.
        button.Press();
        game.Frames(1);
        EXPECT_EQ(icon.sprite->name, "on");
        EXPECT_EQ(game.Playing(), "calm");
        EXPECT_EQ(SettingsStore(storePath).GetInt("music", -1), 1);

        game.world().Destroy(game.Object("BtnMusic"));
        game.world().Destroy(game.Object("Music"));
        // Destroyed objects are gone once a frame has run. A subscription left behind would call
        // into a component that no longer exists.
        game.Frames(1);
        EXPECT_FALSE(Settings::onMusicSettingChanged(game.world()).HasSubscribers()) << "player and button left with their objects";
    }
}

// ---- clips in scene files ------------------------------------------------------------------

TEST(AudioClipTest, SceneClipsNeedASafePathAndALength)
{
    struct Case {
        const char* clip;
        const char* message;
    };
    // Each message names the clip, the key and the value it found. A quoted "2" is refused instead
    // of being read as a number, and a clip without a name is called by its place in the list,
    // from 0.
    const Case cases[] = {
        {R"({"name": "a", "path": "audio/a.ogg"})", "clip \"a\": expected a \"length\" in seconds"},
        {R"({"name": "a", "length": 2})", "clip \"a\": expected a \"path\""},
        {R"({"name": "a", "path": "audio/a.ogg", "length": 0})", "clip \"a\", \"length\": expected seconds above 0, got 0"},
        {R"({"name": "a", "path": "audio/a.ogg", "length": "2"})", "clip \"a\", \"length\": expected seconds above 0, got \"2\""},
        {R"({"name": "a", "path": "/etc/a.ogg", "length": 2})",
         "clip \"a\", \"path\": expected a relative path inside the content folder, got \"/etc/a.ogg\""},
        {R"({"name": "a", "path": "audio/a.ogg", "length": 2, "volume": 1})", "clip \"a\", \"volume\": unknown key (expected path, length)"},
        {R"({"path": "audio/a.ogg", "length": 2})", "clip 0: expected a non-empty \"name\""},
    };
    for (const Case& c : cases) {
        TestSupport::Game game;
        EXPECT_EQ(game.TryLoad(std::string(R"({"clips": [)") + c.clip + "]}"), std::string("test.json: ") + c.message);
        // A clip that was refused must not be found by name either, since a half-read one could
        // otherwise be played.
        EXPECT_EQ(game.world().assets.Get<AudioClip>("a"), nullptr) << "nothing of a failed file stays";
    }
    // The counterpart to the refusals: a loader that turned every clip away would pass all of the
    // cases above.
    TestSupport::Game game;
    ASSERT_EQ(game.TryLoad(R"({"clips": [{"name": "a", "path": "audio/a.ogg", "length": 2.5}]})"), "");
    auto clip = game.world().assets.Get<AudioClip>("a");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->path, "audio/a.ogg");
    EXPECT_EQ(clip->length, 2.5);
}

} // namespace
