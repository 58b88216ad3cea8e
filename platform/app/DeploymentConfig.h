#pragma once
// Values of the deployment rather than of the game: ad unit ids, the fallback network's game
// ids and test mode, the shell's addresses. One JSON file of sections holding texts and flags:
//   {"format": "dressup-deployment", "version": 1, "primaryAds": {"rewardedAndroid": "..."}}

#include <map>
#include <string>
#include <string_view>

namespace Platform {

class DeploymentConfig {
public:
    // Reads the file; on failure returns a message naming the file and what is wrong, and
    // keeps what was there before.
    [[nodiscard]] std::string LoadFile(const std::string& path);
    [[nodiscard]] std::string LoadText(std::string_view json, const std::string& name);

    // A missing entry reads as the fallback given.
    std::string Text(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    bool Flag(std::string_view section, std::string_view key, bool fallback = false) const;
    bool Has(std::string_view section, std::string_view key) const;

    // For tests and tools that build a configuration in code.
    void SetText(std::string_view section, std::string_view key, std::string value);
    void SetFlag(std::string_view section, std::string_view key, bool value);

private:
    struct Value {
        bool isFlag = false;
        bool flag = false;
        std::string text;
    };
    static std::string Key(std::string_view section, std::string_view key);
    std::map<std::string, Value, std::less<>> values_; // "section.key"
};

} // namespace Platform
