// The advertising profiles: the shipped ones load, and a broken one is named precisely.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "platform/sim/SimAdsProfile.h"

namespace {

// Loads each shipped profile by its bare name, then spot-checks two for the value that makes them
// useful.
TEST(AdsProfileTest, TheShippedProfilesLoadByName)
{
    for (const char* name : {"phone", "fast", "no_primary", "no_fill", "flaky"}) {
        // Adds the profile's name to a failure, which would otherwise not tell the rounds of the
        // loop apart.
        SCOPED_TRACE(name);
        Platform::SimAdsProfileResult r = Platform::LoadSimAdsProfile(name, DRESSUP_CONTENT_DIR);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.profile.name, name);
    }
    // A fill of 0 means the primary network never has a rewarded advertisement.
    EXPECT_EQ(Platform::LoadSimAdsProfile("no_primary", DRESSUP_CONTENT_DIR).profile.primary.rewarded.fill, 0);
    // The flaky profile's primary network must have a start delay, since no value would mean that
    // it never starts.
    EXPECT_FALSE(Platform::LoadSimAdsProfile("flaky", DRESSUP_CONTENT_DIR).profile.primary.initDelay == std::nullopt);
}

TEST(AdsProfileTest, ABrokenProfileIsNamedWithWhatIsWrong)
{
    // Each text is paired with the full error it must give: the source, the path to the entry and
    // what was expected there. List entries carry their index, as in primary.adapters[0].state,
    // and a misspelt key such as "seeds" is refused rather than ignored. The numbers lie just
    // outside their ranges: -1 for a seed from 0, 1.5 for a fill up to 1.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "p.json: not valid JSON"},
        {R"({"format": "dressup-deployment", "version": 1})", "p.json: not an advertising profile (\"format\" must be \"dressup-ads-profile\")"},
        {R"({"format": "dressup-ads-profile", "version": 2})", "p.json: unknown \"version\" (expected 1)"},
        {R"({"format": "dressup-ads-profile", "version": 1, "seeds": 1})", "p.json: profile: unknown entry \"seeds\""},
        {R"({"format": "dressup-ads-profile", "version": 1, "seed": -1})", "p.json: profile.seed: expected a whole number from 0"},
        {R"({"format": "dressup-ads-profile", "version": 1, "viewer": {"does": "sleep"}})",
         "p.json: viewer.does: expected \"watch\", \"close\" or \"skip\""},
        {R"({"format": "dressup-ads-profile", "version": 1, "primary": {"rewarded": {"fill": 1.5}}})",
         "p.json: primary.rewarded.fill: expected a number from 0 to 1"},
        {R"({"format": "dressup-ads-profile", "version": 1, "fallback": {"banner": {"loadDelay": "soon"}}})",
         "p.json: fallback.banner.loadDelay: expected a number"},
        {R"({"format": "dressup-ads-profile", "version": 1, "primary": {"adapters": [{"name": "A", "state": "Up"}]}})",
         "p.json: primary.adapters[0].state: expected \"Ready\" or \"NotReady\""},
        {R"({"format": "dressup-ads-profile", "version": 1, "primary": {"interstitial": {"loadErrorKind": "boom"}}})",
         "p.json: primary.interstitial.loadErrorKind: expected \"noFill\", \"internal\", \"network\" or \"timeout\""},
    };
    // "p.json" is only the label for the messages; the text itself is what gets parsed.
    for (auto [text, error] : cases) EXPECT_EQ(Platform::ParseSimAdsProfile(text, "p.json").error, error) << text;
}

TEST(AdsProfileTest, AnUnknownNameOrMissingFileSaysWhichWasMeant)
{
    // A bare name is looked up as ads/<name>.json in the content folder, and the error gives both
    // the name and that path. A path is used as it stands, so its error gives the path alone.
    EXPECT_EQ(Platform::LoadSimAdsProfile("noisy", DRESSUP_CONTENT_DIR).error,
              "no advertising profile named \"noisy\" (" DRESSUP_CONTENT_DIR "/ads/noisy.json cannot be read)");
    EXPECT_EQ(Platform::LoadSimAdsProfile("/nowhere/p.json", DRESSUP_CONTENT_DIR).error, "/nowhere/p.json: cannot be read");
    // The folder exists, so it needs a message other than "cannot be read".
    EXPECT_EQ(Platform::LoadSimAdsProfile(DRESSUP_CONTENT_DIR "/ads", DRESSUP_CONTENT_DIR).error,
              DRESSUP_CONTENT_DIR "/ads: is a folder, not an advertising profile");
}

TEST(AdsProfileTest, NeverStartingIsWrittenAsNull)
{
    // Null is a value here, not a gap: it empties the primary delay, while the fallback network,
    // left out of the text, keeps a default delay.
    auto r = Platform::ParseSimAdsProfile(R"({"format": "dressup-ads-profile", "version": 1, "primary": {"initDelay": null}})", "p");
    // Stops the test on a parse error, as the profile's values would then prove nothing.
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.profile.primary.initDelay.has_value());
    EXPECT_TRUE(r.profile.fallback.initDelay.has_value());
}

} // namespace
