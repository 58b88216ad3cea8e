// Looks end to end in the window: `dressup` under SDL's offscreen driver plays replays on the
// shipped scene, one data folder across runs, so each run starts where the last one quit.
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "platform/backends/sdl/ImageFile.h"

namespace {

using Json = nlohmann::json;

struct LooksRun {
    int exitCode = -1;
    std::string err;
    Json looks;   // the LooksController's fields at quit
    Json objects; // every object of the dump
    Platform::PixelImage shot;

    bool Worn(const std::string& name) const
    {
        for (const Json& o : objects)
            if (o["path"] == "Doll/" + name + "(Clone)") return true;
        return false;
    }
};

class SdlLooksEndToEndTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    int runs = 0;
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // A replay of the test's own, written into the run's folder.
    std::string Write(const std::string& name, const std::string& text)
    {
        std::string path = dir + "/" + name;
        TestSupport::WriteFile(path, text);
        return path;
    }

    LooksRun Play(const std::string& replay)
    {
        std::string name = dir + "/run" + std::to_string(runs++);
        std::string file = replay.find('/') == std::string::npos ? DRESSUP_TEST_DIR "/replays/" + replay : replay;
        std::string command = "env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_CACHE_HOME='" +
                              dir + "/cache' '" DRESSUP_BINARY "' --data-dir '" + dir + "/data' --dump-state '" + name +
                              ".json' --screenshot '" + name + ".png' --replay '" + file +
                              "' 2>'" + dir + "/stderr.txt' >/dev/null";
        int status = std::system(command.c_str());
        LooksRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = TestSupport::ReadFile(dir + "/stderr.txt");
        if (run.exitCode != 0) return run;
        Json dump = Json::parse(TestSupport::ReadFile(name + ".json"));
        run.objects = dump["objects"];
        for (const Json& o : run.objects)
            for (const Json& c : o["components"])
                if (c["type"] == "LooksController") run.looks = c["fields"];
        std::string error;
        EXPECT_TRUE(Platform::ReadImage(name + ".png", run.shot, error)) << error;
        return run;
    }
};

int CountNear(const Platform::PixelImage& shot, int x0, int y0, int x1, int y1, int r, int g, int b)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Platform::Pixel p = shot.At(x, y);
            n += std::abs(p.r - r) <= 16 && std::abs(p.g - g) <= 16 && std::abs(p.b - b) <= 16;
        }
    return n;
}

TEST_F(SdlLooksEndToEndTest, ALookSurvivesARestartAndGoesThroughSlotsUndoAndShareCodes)
{
    // 1. Dress the doll and quit.
    LooksRun dressed = Play("looks_dress.txt");
    ASSERT_EQ(dressed.exitCode, 0) << dressed.err;
    EXPECT_EQ(dressed.err.find("[error]"), std::string::npos) << dressed.err;
    ASSERT_TRUE(dressed.Worn("Cherry Tee"));
    std::string code = dressed.looks["shareCode"];
    EXPECT_EQ(dressed.looks["undoDepth"], 2);
    // The recoloured tee is drawn in its swatch's blue, between the dress's straps.
    int blue = CountNear(dressed.shot, 0, 0, dressed.shot.width, dressed.shot.height, 0x4f, 0xc3, 0xf7);
    EXPECT_GT(blue, 200) << "the chosen colour is on screen";

    // 2. Restart: the look is there; save it to a slot and look at the thumbnail.
    LooksRun saved = Play("looks_save.txt");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_TRUE(saved.Worn("Cherry Tee"));
    EXPECT_EQ(saved.looks["shareCode"], code) << "the same look, colour and all";
    EXPECT_EQ(saved.looks["undoDepth"], 0) << "the history starts afresh";
    EXPECT_EQ(saved.looks["savedLooks"][0], code);
    // The first slot's thumbnail (a 160 x 190 box centred at 155, 324 on the 720 x 1280
    // canvas, the window lifted above the banner) shows the doll small: her skin, and the blue tee.
    int skin = CountNear(saved.shot, 75, 229, 235, 419, 0xf5, 0xd0, 0xb0);
    int tee = CountNear(saved.shot, 75, 229, 235, 419, 0x4f, 0xc3, 0xf7);
    EXPECT_GT(skin, 40) << "the doll is in the thumbnail";
    EXPECT_GT(tee, 5) << "in the colour she wears";
    EXPECT_LT(tee, blue) << "drawn small";

    // 3. Undo twice, and redo: one change stays.
    LooksRun undone = Play("looks_undo.txt");
    ASSERT_EQ(undone.exitCode, 0) << undone.err;
    EXPECT_EQ(undone.looks["undoDepth"], 1);
    EXPECT_EQ(undone.looks["redoDepth"], 1);
    EXPECT_TRUE(undone.Worn("Heart Tee"));
    EXPECT_FALSE(undone.Worn("Rainbow Tee"));
    std::string withTee = undone.looks["shareCode"];
    EXPECT_NE(withTee, code);

    // 4. Share, reset, paste the code: the same look.
    LooksRun shared = Play("looks_share.txt");
    ASSERT_EQ(shared.exitCode, 0) << shared.err;
    EXPECT_EQ(shared.looks["shareCode"], withTee);
    EXPECT_TRUE(shared.Worn("Heart Tee"));
    EXPECT_EQ(shared.looks["message"], "Look put on from the code.");
    EXPECT_EQ(shared.looks["undoDepth"], 2) << "the reset and the paste";

    // 5. Reset, and type the code into the field (in lower case, with a dash and a space),
    // a wrong letter first and back over it, then Enter.
    std::string typed;
    for (size_t i = 0; i < withTee.size(); ++i) {
        typed += char(std::tolower(static_cast<unsigned char>(withTee[i])));
        if (i == 3) typed += "- ";
    }
    LooksRun typing = Play(Write("type_code.txt", "wait 5\ntap BtnReset\nwait 5\ntap BtnLooks\nwait 5\ntap CodeField\nwait 5\n"
                                                  "type " + typed + "x\nwait 1\nkey backspace\nwait 1\nkey enter\nwait 5\n"));
    ASSERT_EQ(typing.exitCode, 0) << typing.err;
    EXPECT_EQ(typing.looks["shareCode"], withTee);
    EXPECT_TRUE(typing.Worn("Heart Tee"));
    EXPECT_EQ(typing.looks["message"], "Look put on from the code.");

    // 6. A typed code with a slip: the message says so, and the look stays.
    LooksRun slip = Play("looks_type_bad.txt");
    ASSERT_EQ(slip.exitCode, 0) << slip.err;
    EXPECT_EQ(slip.looks["shareCode"], withTee);
    std::string said = slip.looks["message"];
    EXPECT_NE(said.find("does not check out"), std::string::npos) << said;
    EXPECT_NE(said.find("Nothing was changed."), std::string::npos) << said;
    for (const Json& o : slip.objects)
        for (const Json& c : o["components"])
            if (c["type"] == "ShareCodeField") {
                EXPECT_EQ(c["fields"]["value"], "2ABCDEF") << "typed in the code's form, the X taken back";
                EXPECT_EQ(c["fields"]["focused"], false) << "Enter lets the keyboard go";
            }
}

} // namespace
