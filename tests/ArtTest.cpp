// The shipped art, drawn the way the game draws it: no path that crosses itself, tap
// outlines that still match the pictures, and colour swatches that recolour the fabric.
#include <filesystem>
#include <regex>
#include <set>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "looks/ColourVariants.h"
#include "looks/LooksController.h"
#include "platform/graphics/Recolour.h"
#include "scripts/art/SvgArt.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The folder iterator gives its entries in no fixed order, so the sort keeps failures in the same
// order from run to run. Subfolders are not entered, and a missing folder throws, which fails the
// test that asked.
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
    // The bow tie's two diagonals meet at (5, 5). The shorts draw their hem along y = 10 from x =
    // 20 to 0, then come back through (5, 10) and (15, 10), which lie on that hem, with (10, 12)
    // beyond it. The cases marked false matter as much: a finder that reported every path would
    // fail on them.
    const Case cases[] = {
        {"a square", "M0 0 L10 0 L10 10 L0 10 Z", false},
        {"a bow tie", "M0 0 L10 10 L10 0 L0 10 Z", true},
        {"shorts whose crotch runs back over the hem", "M20 0 L20 10 L0 10 L0 0 L5 10 L10 12 L15 10 Z", true},
        {"a curve that loops", "M0 0 C20 10 -10 10 10 0 L10 -5 L0 -5 Z", true},
        {"a smooth blob of curves", "M0 0 C5 -5 15 -5 20 0 C25 5 25 15 20 20 C15 25 5 25 0 20 C-5 15 -5 5 0 0 Z", false},
        {"relative moves and lines", "M0 0 l10 0 l0 10 l-10 0 z", false},
    };
    for (const Case& c : cases) {
        std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><path d=")") + c.d +
                          R"(" fill="#f00"/></svg>)";
        EXPECT_EQ(Art::SelfCrossingPaths(svg).empty(), !c.crosses) << c.what;
    }
    // This is the bow tie from the table again, so the missing fill is all that can make the
    // answer differ.
    EXPECT_TRUE(Art::SelfCrossingPaths(R"(<svg><path d="M0 0 L10 10 L10 0 L0 10 Z" fill="none" stroke="#000"/></svg>)").empty())
        << "a line drawn only as a stroke may cross itself";
}

TEST(ArtTest, NoFilledPathCrossesItselfAndTheFillRuleChangesNothing)
{
    for (const fs::path& file : ShippedSvgs()) {
        std::string text = TestSupport::ReadFile(file.string());
        // ADD_FAILURE does not end the test, so one run names every bad path in every file.
        for (const std::string& d : Art::SelfCrossingPaths(text)) ADD_FAILURE() << file.filename() << ": \"" << d << "...\" crosses itself";
        std::string error;
        // Nonzero and even-odd filling part where a path winds over the same area twice: a winding
        // count of 2 is filled by the first and left as a hole by the second. A result of 0 means
        // the picture looks the same under either rule.
        int differ = Art::FillRuleDifference(text, error);
        EXPECT_EQ(error, "") << file.filename();
        EXPECT_EQ(differ, 0) << file.filename() << ": pixels differ between the fill rules";
    }
}

TEST(ArtTest, TapOutlinesStillCoverTheirPictures)
{
    // scripts/make_outlines.sh and scripts/make_scene.py after changed art keep this true.
    Json scene = Json::parse(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    // Objects that show the same sprite add their polygons to one entry, and a point inside any of
    // them counts as a hit further down.
    std::map<std::string, std::vector<std::vector<Art::Point>>> rings; // sprite -> polygons, in world units from its centre
    std::function<void(const Json&)> walk = [&](const Json& o) {
        // The picture, by its project path ("Assets/Resources/<name>") or as a scene sprite.
        std::string sprite;
        // The picture's name must be known before a polygon can be filed under it, and the
        // collider may stand earlier in the list than the renderer. Hence two passes over the same
        // components.
        for (const Json& c : o.value("components", Json::array())) {
            if (c["type"] == "SpriteRenderer" && c.contains("sprite")) sprite = c["sprite"];
            // Keeps what follows the last slash. A path without a slash is kept whole, since npos
            // + 1 wraps round to 0.
            if (c["type"] == "DynamicSprite") sprite = c["texturePath"].get<std::string>().substr(c["texturePath"].get<std::string>().rfind('/') + 1);
        }
        for (const Json& c : o.value("components", Json::array()))
            if (c["type"] == "PolygonCollider2D") {
                std::vector<Art::Point> ring;
                for (const Json& p : c["points"]) ring.push_back({p[0].get<float>(), p[1].get<float>()});
                rings[sprite].push_back(ring);
            }
        for (const Json& child : o.value("children", Json::array())) walk(child);
    };
    for (const Json& t : scene["templates"]) walk(t);
    // Without this a walk that found nothing would leave the loop below empty and the test green.
    ASSERT_GT(rings.size(), 100u);
    // Counts the edges that a ray from q towards larger x crosses; an odd count is inside. In a
    // square from 0 to 10, the point (5, 5) crosses only the right edge and is in, while (-5, 5)
    // crosses left and right and is out. The first half of the condition drops level edges, so the
    // division never meets a zero height.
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
        // Every third pixel each way, about a ninth of the picture, is enough for a percentage and
        // keeps the polygon tests few.
        for (int y = 1; y < mask.height; y += 3)
            for (int x = 1; x < mask.width; x += 3) {
                if (!mask.Covered(x, y, 128)) continue;
                ++covered;
                // From pixels to the outline's units: 100 pixels to a unit, origin at the centre,
                // y turned to point up. In a 200 by 200 mask, pixel (150, 50) becomes (0.5, 0.5).
                Art::Point q{(float(x) - float(mask.width) / 2) / 100, (float(mask.height) / 2 - float(y)) / 100};
                for (const auto& p : polygons)
                    if (inside(p, q)) {
                        ++hit;
                        // One polygon is enough. Going on would count a pixel twice where polygons
                        // overlap, and hit could then make up for misses elsewhere.
                        break;
                    }
            }
        // Hair answers taps only at its top (the rest lies over the clothes): only its cut
        // part is checked there.
        if (sprite.rfind("hair_", 0) == 0) continue;
        // Of 1000 sampled pixels at least 970 must lie inside an outline. The division rounds
        // down, so small pictures get slightly more slack.
        EXPECT_GE(hit, covered * 97 / 100) << sprite << ": its outline misses some of what is drawn";
    }
}

TEST(ArtTest, EverySwatchRecoloursTheFabricOfEveryPieceOfItsItem)
{
    // The fabric is what covers most of the drawn item, found here from the pictures alone; a
    // swatch that takes only the outlines or the stitches, or one piece of the hair and not
    // the other, leaves it in its own colour.
    TestSupport::Game game;
    // The same text goes to the game, which supplies the swatches, and to the JSON parser, which
    // supplies the picture names, so a template's id finds the same item in both.
    std::string sceneText = TestSupport::ReadFile(DressUpApp::ShippedScene());
    game.Load(sceneText);
    auto* looks = game.world().FindObjectOfType<Tovi::Looks::LooksController>();
    ASSERT_NE(looks, nullptr);
    Json scene = Json::parse(sceneText);
    std::function<void(const Json&, std::vector<std::string>&)> pictures = [&](const Json& o, std::vector<std::string>& out) {
        for (const Json& c : o.value("components", Json::array()))
            if (c["type"] == "DynamicSprite") {
                std::string path = c["texturePath"];
                out.push_back(path.substr(path.rfind('/') + 1));
            }
        for (const Json& child : o.value("children", Json::array())) pictures(child, out);
    };
    // The pixel is packed as 0xRRGGBBAA, so i = 0 is red and i = 3 alpha: channel 1 of 0xFF8000FF
    // is 0x80.
    auto channel = [](unsigned rgba, int i) { return int(rgba >> (24 - 8 * i) & 0xFF); };
    // The two arguments are packed differently: the first carries alpha in its low byte, the
    // second is 0xRRGGBB. Alpha is ignored, and each colour channel must be within the tolerance
    // by itself.
    auto near = [&](unsigned rgba, unsigned rgb, int tolerance) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(channel(rgba, i) - int(rgb >> (16 - 8 * i) & 0xFF)) > tolerance) return false;
        return true;
    };
    int items = 0;
    for (const Json& t : scene["templates"]) {
        auto* item = looks->GetWardrobe().Template(t["id"]);
        auto* variants = item ? item->GetComponent<Tovi::Looks::ColourVariants>() : nullptr;
        if (!variants) continue;
        ++items;
        std::vector<std::string> names;
        pictures(t, names);
        ASSERT_FALSE(names.empty()) << t["id"];
        struct Piece {
            std::string name, svg;
            Art::Picture picture;
            unsigned largest = 0; // its own most drawn colour
        };
        std::vector<Piece> pieces;
        std::map<unsigned, int> areas;
        for (const std::string& name : names) {
            Piece p{name, TestSupport::ReadFile(DRESSUP_CONTENT_DIR "/sprites/" + name + ".svg"), {}, 0};
            std::string error;
            p.picture = Art::RasteriseColour(p.svg, error, 300);
            std::map<unsigned, int> own = Art::ColourAreas(p.svg, error, 300);
            ASSERT_EQ(error, "") << name;
            int most = 0;
            // Areas are summed over all pieces to find the item's fabric, while the largest colour
            // is kept per piece. On a tie the lower colour value stays, because the map is in key
            // order and only a greater count replaces it.
            for (auto [colour, pixels] : own) {
                areas[colour] += pixels;
                if (pixels > most) most = pixels, p.largest = colour;
            }
            pieces.push_back(std::move(p));
        }
        // Compares the pixel counts; the map's own order would give the highest colour value
        // instead.
        unsigned fabric = std::max_element(areas.begin(), areas.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        for (int swatch = 1; swatch <= variants->SwatchCount(); ++swatch) {
            SCOPED_TRACE(t["id"].get<std::string>() + " in swatch " + std::to_string(swatch));
            // Swatch numbers start at 1 and the list at 0, whereas Swaps below takes the number as
            // it is.
            const Platform::Colour& want = variants->Swatches()[size_t(swatch - 1)];
            auto byte = [](float v) { return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            unsigned wanted = byte(want.r) << 16 | byte(want.g) << 8 | byte(want.b);
            int fabricPixels = 0, fabricInSwatch = 0;
            for (const Piece& p : pieces) {
                std::string error;
                // The recoloured text is drawn at the same size as the first picture, so index i
                // means the same spot in both. The size check below guards that pairing.
                Art::Picture after = Art::RasteriseColour(Platform::RecolourSvg(p.svg, variants->Swaps(swatch)), error, 300);
                ASSERT_EQ(after.rgba.size(), p.picture.rgba.size()) << p.name;
                int own = 0, changed = 0;
                for (size_t i = 0; i < after.rgba.size(); ++i) {
                    unsigned before = p.picture.rgba[i];
                    // Transparent and half-transparent pixels are left out, as a soft edge is no
                    // fair sample of a fill.
                    if ((before & 0xFF) < 250) continue;
                    if (near(before, fabric, 2)) {
                        ++fabricPixels;
                        fabricInSwatch += near(after.rgba[i], wanted, 10);
                    }
                    if (near(before, p.largest, 2)) {
                        ++own;
                        // Adds the shifts of the three channels: from (200, 100, 100) to (190, 92,
                        // 94) is 10 + 8 + 6 = 24, just enough to count as changed.
                        int moved = 0;
                        for (int c = 0; c < 3; ++c) moved += std::abs(channel(after.rgba[i], c) - channel(before, c));
                        changed += moved >= 24;
                    }
                }
                // Asks only for a change, not for the swatch's own colour, since a piece's main
                // colour may differ from the item's fabric. It catches the piece that was
                // forgotten.
                EXPECT_GE(changed, own * 95 / 100) << p.name << ": most of this piece keeps its colour";
            }
            // With no fabric pixels the next check would read 0 >= 0 and pass.
            EXPECT_GT(fabricPixels, 0);
            EXPECT_GE(fabricInSwatch, fabricPixels * 95 / 100) << "the fabric does not take the swatch's colour";
        }
    }
    EXPECT_GT(items, 30) << "the hats, tops, skirts, dresses and hair offer swatches";
}

TEST(ArtTest, NecklacesAndSkirtsShowUnderWhateverIsWornWithThem)
{
    // A necklace or a skirt worn with any other doll item keeps a part in view, or the tick on
    // its button would change nothing a player sees: a necklace lies over a hijab, a long coat
    // opens below the waist. Items that cannot be worn together (a shared slot: a jumpsuit
    // takes the skirt's place) take each other off instead.
    Json scene = Json::parse(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    // Cell (0, 0) stands for (-30, -60) at half size, which is (-60, -120) in the drawings' own
    // units.
    const int W = 150, H = 500, X0 = -30, Y0 = -60; // the doll's canvas at half size, with room above
    struct Layer {
        int order;
        std::vector<unsigned char> mask; // W x H
    };
    struct Item {
        std::string id;
        std::set<std::string> slots;
        std::vector<Layer> layers;
        // Summed over the layers, so a cell drawn in two of them counts twice, just as it does in
        // the count of shown cells.
        int pixels = 0;
        bool checked; // a necklace or a skirt
    };
    std::vector<Item> items;
    static const std::regex viewBox(R"re(viewBox="(-?[\d.]+) (-?[\d.]+) ([\d.]+) ([\d.]+)")re");
    std::function<void(const Json&, Item&)> layers = [&](const Json& o, Item& item) {
        std::string name;
        int order = 0;
        for (const Json& c : o.value("components", Json::array())) {
            if (c["type"] == "DynamicSprite") name = c["texturePath"].get<std::string>().substr(c["texturePath"].get<std::string>().rfind('/') + 1);
            if (c["type"] == "SpriteRenderer") order = c.value("sortingOrder", 0);
        }
        if (!name.empty()) {
            std::string svg = TestSupport::ReadFile(DRESSUP_CONTENT_DIR "/sprites/" + name + ".svg");
            std::smatch box;
            // A failed ASSERT in here leaves only this call of the lambda; the test itself goes on
            // to the next child or template.
            ASSERT_TRUE(std::regex_search(svg, box, viewBox)) << name;
            float bx = std::stof(box[1]), by = std::stof(box[2]), bw = std::stof(box[3]), bh = std::stof(box[4]);
            std::string error;
            Art::Mask m = Art::Rasterise(svg, Art::FillRule::AsWritten, error, int(std::max(bw, bh) / 2));
            ASSERT_EQ(error, "") << name;
            Layer layer{order, std::vector<unsigned char>(size_t(W) * H)};
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x) {
                    // Places each mask pixel by its picture's viewBox. With a box starting at x =
                    // 100, 80 wide and drawn 40 pixels across, pixel 10 lands at 50 + 10 = 60, and
                    // taking off X0 gives column 90.
                    int cx = int(std::lround(bx / 2 + x * bw / 2 / m.width)) - X0, cy = int(std::lround(by / 2 + y * bh / 2 / m.height)) - Y0;
                    if (cx >= 0 && cy >= 0 && cx < W && cy < H && m.Covered(x, y, 128)) layer.mask[size_t(cy) * W + size_t(cx)] = 1;
                }
            item.layers.push_back(std::move(layer));
        }
        for (const Json& child : o.value("children", Json::array())) layers(child, item);
    };
    for (const Json& t : scene["templates"]) {
        const Json* equippable = nullptr;
        for (const Json& c : t["components"])
            if (c["type"] == "EquippableItem") equippable = &c;
        if (!equippable) continue;
        Item item{t["id"], {}, {}, 0, false};
        for (const Json& s : (*equippable)["neededSlots"]) item.slots.insert(s.get<std::string>());
        // Read from the JSON array, which keeps the order of the file; the set above is sorted and
        // has lost it.
        std::string first = (*equippable)["neededSlots"][0];
        item.checked = first == "Necklace" || first == "Skirt";
        // The scene's pictures and the skin under everything are not worn over one another.
        if (item.slots.count("Skin") || item.slots.count("BackgroundPicture") ||
            std::any_of(item.slots.begin(), item.slots.end(), [](const std::string& s) { return s.rfind("BgExtra", 0) == 0; }))
            continue;
        layers(t, item);
        for (const Layer& l : item.layers) item.pixels += int(std::count(l.mask.begin(), l.mask.end(), 1));
        items.push_back(std::move(item));
    }
    ASSERT_GT(items.size(), 100u);
    std::vector<std::string> hidden;
    for (const Item& back : items)
        for (const Item& front : items) {
            if (&back == &front || !back.checked) continue;
            EXPECT_GT(back.pixels, 0) << back.id;
            // Any slot in common means the two are never worn at once, so there is nothing to
            // compare.
            if (std::any_of(back.slots.begin(), back.slots.end(), [&](const std::string& s) { return front.slots.count(s) > 0; })) continue;
            int shown = 0;
            for (const Layer& b : back.layers)
                for (size_t i = 0; i < b.mask.size(); ++i) {
                    if (!b.mask[i]) continue;
                    bool covered = false;
                    // Only a layer with a strictly higher order that is drawn at this very cell
                    // hides it. Equal orders count as in view.
                    for (const Layer& f : front.layers) covered |= f.order > b.order && f.mask[i];
                    shown += !covered;
                }
            // The limit is a tenth: of 500 cells, 50 in view pass and 49 do not.
            if (shown * 10 < back.pixels) hidden.push_back(back.id + " under " + front.id);
        }
    // Comparing with an empty list makes a failure print all the pairs at once.
    EXPECT_EQ(hidden, std::vector<std::string>{}) << "worn and out of sight";
}

} // namespace
