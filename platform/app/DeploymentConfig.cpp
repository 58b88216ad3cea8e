/*
 * Reads deployment settings from JSON into one flat map of texts and flags, keyed by section and
 * name joined with a dot. LoadFile hands the contents to LoadText, which checks everything before
 * it touches values_; an empty returned string means success. The getters treat an entry of the
 * other kind as missing and give the fallback.
 */
#include "platform/app/DeploymentConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Platform {

std::string DeploymentConfig::Key(std::string_view section, std::string_view key)
{
    std::string k(section);
    k += '.';
    k += key;
    return k;
}

std::string DeploymentConfig::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

std::string DeploymentConfig::LoadText(std::string_view json, const std::string& name)
{
    // With exceptions off, a syntax error comes back as a discarded value.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) return name + ": not valid JSON";
    if (!root.is_object() || root.value("format", nlohmann::json()) != "dressup-deployment")
        return name + ": not a deployment file (\"format\" must be \"dressup-deployment\")";
    // Indexing adds a null for a missing version, which the integer test then refuses.
    const nlohmann::json& version = root["version"];
    if (!version.is_number_integer() || version.get<int64_t>() != 1)
        return name + ": unknown \"version\" (expected 1)";
    std::map<std::string, Value, std::less<>> loaded;
    for (const auto& [section, entries] : root.items()) {
        if (section == "format" || section == "version") continue;
        if (!entries.is_object()) return name + ": section \"" + section + "\" must be an object";
        for (const auto& [key, value] : entries.items()) {
            Value v;
            if (value.is_boolean()) {
                v.isFlag = true;
                v.flag = value.get<bool>();
            } else if (value.is_string()) {
                v.text = value.get<std::string>();
            } else {
                return name + ": \"" + section + "." + key + "\" must be a text or true/false";
            }
            loaded[Key(section, key)] = std::move(v);
        }
    }
    // Replaces the whole earlier configuration, entries set in code included; nothing is merged.
    values_ = std::move(loaded);
    return "";
}

std::string DeploymentConfig::Text(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto it = values_.find(Key(section, key));
    if (it == values_.end() || it->second.isFlag) return std::string(fallback);
    // An empty text that is present is returned as it is, not replaced by the fallback.
    return it->second.text;
}

bool DeploymentConfig::Flag(std::string_view section, std::string_view key, bool fallback) const
{
    auto it = values_.find(Key(section, key));
    if (it == values_.end() || !it->second.isFlag) return fallback;
    return it->second.flag;
}

bool DeploymentConfig::Has(std::string_view section, std::string_view key) const
{
    // True for a text and a flag alike, so Has does not tell which getter will find the entry.
    return values_.find(Key(section, key)) != values_.end();
}

void DeploymentConfig::SetText(std::string_view section, std::string_view key, std::string value)
{
    values_[Key(section, key)] = Value{false, false, std::move(value)};
}

void DeploymentConfig::SetFlag(std::string_view section, std::string_view key, bool value)
{
    // Takes the place of a text under the same key.
    values_[Key(section, key)] = Value{true, value, {}};
}

} // namespace Platform
