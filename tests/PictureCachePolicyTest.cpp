// Which of a picture's rasters a cache draws for a size asked for, for every backend alike: the
// one made for it, else the closest that holds what is seen and is not blown up past twice its
// size, a glide's destination once it is there.
#include <gtest/gtest.h>

#include "platform/graphics/drawing/PictureCachePolicy.h"

namespace {

using Platform::CachedRaster;
using Platform::RasterCrop;

CachedRaster Whole(Platform::PictureHandle picture, int w, int h) { return {picture, w, h, w, h, {}}; }
CachedRaster Part(Platform::PictureHandle picture, int w, int h, RasterCrop crop) { return {picture, w, h, w, h, crop}; }

TEST(PictureCachePolicyTest, AStandInHoldsWhatIsSeenAndIsTheClosestLargerOneFirst)
{
    struct Case {
        const char* what;
        std::vector<CachedRaster> rasters;
        int width, height;
        RasterCrop holds;
        Platform::PictureHandle chosen; // 0: none may stand in
    };
    const Case cases[] = {
        {"the larger of two as close", {Whole(1, 90, 90), Whole(2, 110, 110)}, 100, 100, {}, 2},
        {"a smaller one when no larger is there", {Whole(1, 60, 60), Whole(2, 80, 80)}, 100, 100, {}, 2},
        {"nothing blown up past twice its size", {Whole(1, 49, 49)}, 100, 100, {}, 0},
        {"twice is still a stand-in", {Whole(1, 50, 50)}, 100, 100, {}, 1},
        {"a part that holds the part seen", {Part(1, 2000, 2000, {0, 0, 800, 600})}, 2000, 2000, {100, 100, 400, 300}, 1},
        {"a part that misses some of it", {Part(1, 2000, 2000, {0, 0, 800, 600})}, 2000, 2000, {600, 100, 400, 300}, 0},
        {"a part at another size, scaled", {Part(1, 1000, 1000, {0, 0, 400, 300})}, 2000, 2000, {0, 0, 800, 600}, 1},
        {"a part is no stand-in for the whole", {Part(1, 2000, 2000, {0, 0, 800, 600})}, 2000, 2000, {}, 0},
        {"the whole stands in for a part", {Whole(1, 1500, 1500)}, 2000, 2000, {0, 0, 800, 600}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CachedRaster> rasters = c.rasters;
        const CachedRaster* r = Platform::StandInRaster(rasters, c.width, c.height, c.holds, false, 5);
        EXPECT_EQ(r ? r->picture : 0, c.chosen);
        EXPECT_EQ(Platform::AnyRasterCanStandIn(rasters, c.width, c.height, c.holds), c.chosen != 0);
    }
}

TEST(PictureCachePolicyTest, GlidingTheDestinationStandsInOnceThereAndTheExactSizeIsFoundByWhatWasAsked)
{
    std::vector<CachedRaster> rasters{Whole(1, 100, 100), Whole(2, 140, 140)};
    rasters[1].aheadFrame = 7;
    EXPECT_EQ(Platform::StandInRaster(rasters, 99, 99, {}, true, 7)->picture, 2u) << "the glide's end, though farther";
    EXPECT_EQ(Platform::StandInRaster(rasters, 99, 99, {}, false, 7)->picture, 1u) << "not gliding: the closest";
    EXPECT_EQ(Platform::StandInRaster(rasters, 99, 99, {}, true, 8)->picture, 1u) << "no longer said to be the end";

    // A raster fitted to the largest texture is still the one made for the size asked.
    std::vector<CachedRaster> fitted{{3, 8000, 4000, 4096, 2048, {}}};
    EXPECT_EQ(Platform::ExactRaster(fitted, 8000, 4000, {}), &fitted[0]);
    EXPECT_EQ(Platform::ExactRaster(fitted, 4096, 2048, {}), &fitted[0]);
    EXPECT_EQ(Platform::ExactRaster(fitted, 8000, 4000, {0, 0, 16, 16}), nullptr) << "a part is another raster";
}

TEST(PictureCachePolicyTest, ASizeIsMadeOnceItHoldsAndAGlideMakesItsEndInsteadOfTheWayThere)
{
    using Ask = Platform::PictureSource::Ask;
    // A button grows: in the frame a size is first asked, the raster there is scaled; asked
    // again in the next, it is made.
    Platform::CachedPicture growing;
    growing.rasters = {Whole(1, 100, 100)};
    EXPECT_FALSE(Platform::ChooseRasterToMake(growing, 110, 110, {}, Ask::Soon, {}, 3).make);
    const Platform::RasterToMake held = Platform::ChooseRasterToMake(growing, 110, 110, {}, Ask::Soon, {}, 4);
    EXPECT_TRUE(held.make && held.width == 110 && !held.ahead);

    // Nothing there: made at once; with one on its way, another size waits as the one wanted next.
    Platform::CachedPicture empty;
    EXPECT_TRUE(Platform::ChooseRasterToMake(empty, 50, 50, {}, Ask::Soon, {}, 1).make);
    empty.making = true;
    empty.jobWidth = empty.jobHeight = 50;
    EXPECT_FALSE(Platform::ChooseRasterToMake(empty, 60, 60, {}, Ask::Soon, {}, 2).make);
    EXPECT_EQ(empty.wantedWidth, 60);

    // Gliding in, nothing there holds what is seen: the size the glide ends at is made, not
    // this frame's; and the end is made ahead only once something of the picture is drawn.
    Platform::CachedPicture gliding;
    EXPECT_FALSE(Platform::ChooseAheadToMake(gliding, 400, 400, {}, 5).make) << "nothing drawn of it yet";
    const Platform::RasterToMake end = Platform::ChooseRasterToMake(gliding, 300, 300, {}, Ask::InPassing, {}, 5);
    EXPECT_TRUE(end.make && end.ahead && end.width == 400);
    gliding.rasters = {Whole(1, 300, 300)};
    gliding.rasters[0].drawnFrame = 6;
    EXPECT_TRUE(Platform::ChooseAheadToMake(gliding, 400, 400, {}, 6).make);
    gliding.rasters.push_back(Whole(2, 400, 400));
    EXPECT_FALSE(Platform::ChooseAheadToMake(gliding, 400, 400, {}, 7).make) << "there already";
    EXPECT_EQ(gliding.rasters[1].aheadFrame, 7u) << "and held for the glide";

    // Drawing back, the end almost three times smaller: on the way a size there stands in
    // blown up to three times, rather than a size made for one moment of it; standing still,
    // only to twice.
    Platform::CachedPicture drawingBack;
    drawingBack.rasters = {Whole(1, 300, 300)};
    EXPECT_FALSE(Platform::ChooseRasterToMake(drawingBack, 800, 800, {}, Ask::InPassing, {}, 9).make);
    EXPECT_EQ(Platform::StandInRaster(drawingBack.rasters, 800, 800, {}, true, 9), &drawingBack.rasters[0]);
    EXPECT_EQ(Platform::StandInRaster(drawingBack.rasters, 800, 800, {}, false, 9), nullptr);
    EXPECT_TRUE(Platform::ChooseRasterToMake(drawingBack, 1000, 1000, {}, Ask::InPassing, {}, 10).make) << "past three times";

    // The doll hops in a close-up: her part moves a little each frame. The part there stands in
    // while it holds what shows, rather than a part made for every height of the hop.
    Platform::CachedPicture hopping;
    hopping.rasters = {Part(1, 600, 2400, {0, 800, 600, 1024})};
    const Platform::RasterCrop up{0, 768, 600, 1056}, shows{0, 816, 600, 960};
    EXPECT_FALSE(Platform::ChooseRasterToMake(hopping, 600, 2400, up, Ask::Soon, shows, 20).make);
    EXPECT_FALSE(Platform::ChooseRasterToMake(hopping, 600, 2400, {0, 752, 600, 1072}, Ask::Soon, {0, 800, 600, 960}, 21).make);
    EXPECT_TRUE(Platform::ChooseRasterToMake(hopping, 600, 2400, up, Ask::Soon, {0, 700, 600, 960}, 22).make)
        << "what shows is beyond the part there";
}

} // namespace
