// The deployment file: sections of texts and flags, and the messages for a broken one.
#include "platform/app/DeploymentConfig.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using Platform::DeploymentConfig;

// Checks how the deployment settings are read from text and from the shipped file. Loading returns
// an empty string on success and otherwise a message that starts with the file name passed in. A
// lookup names a section and a key, and gives the fallback when the value is missing or of the
// other type.
TEST(DeploymentConfigTest, ReadsTextsAndFlagsWithFallbacks)
{
    DeploymentConfig config;
    ASSERT_EQ(config.LoadText(R"({"format":"dressup-deployment","version":1,
        "fallbackAds":{"gameIdAndroid":"123","testMode":true}})", "d.json"), "");
    EXPECT_EQ(config.Text("fallbackAds", "gameIdAndroid"), "123");
    EXPECT_TRUE(config.Flag("fallbackAds", "testMode"));
    EXPECT_EQ(config.Text("fallbackAds", "missing", "none"), "none");
    EXPECT_FALSE(config.Flag("fallbackAds", "gameIdAndroid")) << "a text is not a flag";
    EXPECT_EQ(config.Text("fallbackAds", "testMode", "x"), "x") << "a flag is not a text";
}

TEST(DeploymentConfigTest, BrokenFilesAreRefusedAndKeepWhatWasLoaded)
{
    // Each text breaks one rule, paired with part of the message expected. 1e400 is well-formed
    // but too large for a double, so the parser refuses it as it does the lone brace.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "not valid JSON"},
        {R"({"format":"x","version":1})", "not a deployment file"},
        {R"({"format":"dressup-deployment","version":2})", "unknown \"version\""},
        {R"({"format":"dressup-deployment","version":1e400})", "not valid JSON"},
        {R"({"format":"dressup-deployment","version":1,"shell":[]})", "section \"shell\" must be an object"},
        {R"({"format":"dressup-deployment","version":1,"shell":{"a":3}})", "\"shell.a\" must be a text"},
    };
    for (const auto& [text, message] : cases) {
        DeploymentConfig config;
        // Set before loading, in the same section that the last two cases break, so a load that
        // cleared or replaced the section before failing would lose it.
        config.SetText("shell", "kept", "yes");
        std::string error = config.LoadText(text, "d.json");
        EXPECT_NE(error.find("d.json: " + message), std::string::npos) << text << " gave " << error;
        EXPECT_EQ(config.Text("shell", "kept"), "yes") << text;
    }
}

TEST(DeploymentConfigTest, TheShippedFileLoads)
{
    DeploymentConfig config;
    EXPECT_EQ(config.LoadFile(std::string(DRESSUP_CONTENT_DIR) + "/deployment.json"), "");
}

} // namespace
