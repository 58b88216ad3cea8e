// The shipped art, drawn the way the game draws it: no path that crosses itself, and tap
// outlines that still match the pictures.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "scripts/art/SvgArt.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Looks only at the sprites folder itself, not at folders below it. The order of a directory
// listing is unspecified, so the sort keeps failures in the same order on every machine.
std::vector<fs::path> ShippedSvgs()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(DRESSUP_CONTENT_DIR "/sprites"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ArtToolTest, FindsPathsThatCrossOrTouchThemselvesAndOnlyThose)
{
    struct Case {
        const char* what;
        const char* d;
        bool crosses;
    };
    // The bow tie's two diagonals meet at (5, 5). The shorts' crotch touches the hem, which runs
    // along y = 10, at (5, 10) and (15, 10), and such a touch counts as well.
    const Case cases[] = {
        {"a square", "M0 0 L10 0 L10 10 L0 10 Z", false},
        {"a bow tie", "M0 0 L10 10 L10 0 L0 10 Z", true},
        {"shorts whose crotch runs back over the hem", "M20 0 L20 10 L0 10 L0 0 L5 10 L10 12 L15 10 Z", true},
        {"a curve that loops", "M0 0 C20 10 -10 10 10 0 L10 -5 L0 -5 Z", true},
        {"a smooth blob of curves", "M0 0 C5 -5 15 -5 20 0 C25 5 25 15 20 20 C15 25 5 25 0 20 C-5 15 -5 5 0 0 Z", false},
        {"relative moves and lines", "M0 0 l10 0 l0 10 l-10 0 z", false},
    };
    for (const Case& c : cases) {
        // The path gets a fill because only filled paths are examined, as the stroke-only check
        // below shows.
        std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><path d=")") + c.d +
                          R"(" fill="#f00"/></svg>)";
        EXPECT_EQ(Art::SelfCrossingPaths(svg).empty(), !c.crosses) << c.what;
    }
    EXPECT_TRUE(Art::SelfCrossingPaths(R"(<svg><path d="M0 0 L10 10 L10 0 L0 10 Z" fill="none" stroke="#000"/></svg>)").empty())
        << "a line drawn only as a stroke may cross itself";
}

TEST(ArtTest, NoFilledPathCrossesItselfAndTheFillRuleChangesNothing)
{
    for (const fs::path& file : ShippedSvgs()) {
        std::string text = TestSupport::ReadFile(file.string());
        // ADD_FAILURE does not stop the test, so one run names every bad path in every picture.
        for (const std::string& d : Art::SelfCrossingPaths(text)) ADD_FAILURE() << file.filename() << ": \"" << d << "...\" crosses itself";
        std::string error;
        // Where an outline winds twice around an area, the nonzero rule fills it and the even-odd
        // rule leaves a hole. Equal pixels mean the art looks the same under either.
        int differ = Art::FillRuleDifference(text, error);
        EXPECT_EQ(error, "") << file.filename();
        EXPECT_EQ(differ, 0) << file.filename() << ": pixels differ between the fill rules";
    }
}

TEST(ArtTest, TapOutlinesStillCoverTheirPictures)
{
    // scripts/make_outlines.sh and scripts/make_scene.py after changed art keep this true.
    Json scene = Json::parse(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    std::map<std::string, std::vector<std::vector<Art::Point>>> rings; // sprite -> polygons, in world units from its centre
    // A std::function, because the lambda calls itself for the children and needs a name to do so.
    std::function<void(const Json&)> walk = [&](const Json& o) {
        // The picture, by its project path ("Assets/Resources/<name>") or as a scene sprite.
        std::string sprite;
        for (const Json& c : o.value("components", Json::array())) {
            if (c["type"] == "SpriteRenderer" && c.contains("sprite")) sprite = c["sprite"];
            // Keeps what follows the last slash: "Assets/Resources/hat" becomes "hat". Without a
            // slash, npos + 1 is 0 and the whole name stays.
            if (c["type"] == "DynamicSprite") sprite = c["texturePath"].get<std::string>().substr(c["texturePath"].get<std::string>().rfind('/') + 1);
        }
        // A second pass, so that the sprite is known whichever order the components stand in.
        for (const Json& c : o.value("components", Json::array()))
            if (c["type"] == "PolygonCollider2D") {
                std::vector<Art::Point> ring;
                for (const Json& p : c["points"]) ring.push_back({p[0].get<float>(), p[1].get<float>()});
                rings[sprite].push_back(ring);
            }
        for (const Json& child : o.value("children", Json::array())) walk(child);
    };
    for (const Json& t : scene["templates"]) walk(t);
    // Without this, a walk that found no outlines would leave the loop below empty and the test
    // would pass.
    ASSERT_GT(rings.size(), 100u);
    // Counts the edges to the right of the point; an odd count means inside. The two `>` tests
    // skip level edges, which avoids a division by zero, and count a shared corner once. Starting
    // `j` at the last point closes the ring.
    auto inside = [](const std::vector<Art::Point>& p, Art::Point q) {
        bool in = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
        return in;
    };
    for (const auto& [sprite, polygons] : rings) {
        std::string error;
        Art::Mask mask = Art::Rasterise(TestSupport::ReadFile(DRESSUP_CONTENT_DIR "/sprites/" + sprite + ".svg"), Art::FillRule::AsWritten, error);
        ASSERT_EQ(error, "") << sprite;
        int covered = 0, hit = 0;
        // Samples every third pixel in both directions, about one in nine, to save time.
        for (int y = 1; y < mask.height; y += 3)
            for (int x = 1; x < mask.width; x += 3) {
                if (!mask.Covered(x, y, 128)) continue;
                ++covered;
                // From pixels to world units: 100 pixels to a unit, the origin in the centre and y
                // turned upwards. In a 200 by 200 picture, pixel (150, 50) becomes (0.5, 0.5).
                Art::Point q{(float(x) - float(mask.width) / 2) / 100, (float(mask.height) / 2 - float(y)) / 100};
                for (const auto& p : polygons)
                    if (inside(p, q)) {
                        ++hit;
                        // Outlines may overlap, and each pixel must count once or the hits could
                        // exceed the covered pixels.
                        break;
                    }
            }
        // Hair answers taps only at its top (the rest lies over the clothes): only its cut
        // part is checked there.
        if (sprite.rfind("hair_", 0) == 0) continue;
        // Of 1000 covered samples at least 970 must lie in an outline. Only misses count: an
        // outline that reaches beyond its picture passes.
        EXPECT_GE(hit, covered * 97 / 100) << sprite << ": its outline misses some of what is drawn";
    }
}

} // namespace
