/*
 * Turns advertising profile JSON into a SimAdsProfile, starting from built-in defaults and
 * overwriting just the entries that are present. LoadSimAdsProfile works out a path and reads the
 * file; ParseSimAdsProfile checks format and version, then walks the sections with a Reader. The
 * Reader's checks return true to go on and false to stop, so they chain with && and ||, and the
 * first failure leaves one message naming the file and the entry. After a failure the profile in
 * the result may be partly filled, so a caller has to check Ok() first.
 */
#include "platform/sim/SimAdsProfile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Platform {

using Json = nlohmann::json;

// Parsing starts from a default profile, so these values hold for whatever a file leaves out. The
// fallback starts in 0.5 seconds, while the primary keeps the 0.8 set in SimNetworkProfile.
SimAdsProfile::SimAdsProfile()
{
    primary.name = "AdMob";
    primary.adapters = {{"GADMobileAds", true, "Ready", 140}};
    fallback.name = "Ostra Ads";
    fallback.initDelay = 0.5;
}

namespace {

// An absent key counts as success and leaves its target as it was, which is how the defaults
// survive. A value is stored once it has passed its own check.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}
    std::string error;

    // Returns false so that a check can report and stop in one statement. A primary rewarded fill
    // of 2 in x.json reads "x.json: primary.rewarded.fill: expected a number from 0 to 1".
    bool Fail(const std::string& where, const std::string& what)
    {
        if (error.empty()) error = file_ + ": " + where + ": " + what;
        return false;
    }

    // Refuses unknown keys, so a misspelt entry is an error and not a silent default. It has to
    // run before Number and Text on the same value: contains() is false for anything but an
    // object, so a list would otherwise pass as an object with no entries.
    bool Object(const Json& j, const std::string& where, std::initializer_list<std::string_view> keys)
    {
        if (!j.is_object()) return Fail(where, "expected an object");
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (std::string_view k : keys) known = known || key == k;
            if (!known) return Fail(where, "unknown entry \"" + key + "\"");
        }
        return true;
    }

    bool Number(const Json& j, const std::string& key, const std::string& where, double& out, double lo, double hi)
    {
        // The const operator[] needs a key that exists, so the lookup must stay behind this test.
        if (!j.contains(key)) return true;
        const Json& v = j[key];
        if (!v.is_number()) return Fail(where + "." + key, "expected a number");
        double d = v.get<double>();
        // Both ends are allowed. Negating the whole range also refuses a NaN, which fails both
        // comparisons.
        if (!(d >= lo && d <= hi)) return Fail(where + "." + key, "expected a number from " + Show(lo) + " to " + Show(hi));
        out = d;
        return true;
    }

    bool Text(const Json& j, const std::string& key, const std::string& where, std::string& out)
    {
        if (!j.contains(key)) return true;
        if (!j[key].is_string()) return Fail(where + "." + key, "expected a text");
        out = j[key].get<std::string>();
        return true;
    }

    bool Kind(const Json& j, const std::string& where, SimAdKindProfile& kind)
    {
        std::string errorKind = "noFill";
        if (!Object(j, where, {"fill", "loadDelay", "loadError", "loadErrorKind", "failFirst", "showFailure", "showError", "length"}) ||
            !Number(j, "fill", where, kind.fill, 0, 1) || !Number(j, "loadDelay", where, kind.loadDelay, 0, 3600) ||
            !Text(j, "loadError", where, kind.loadError) || !Text(j, "loadErrorKind", where, errorKind) ||
            !Number(j, "showFailure", where, kind.showFailure, 0, 1) || !Text(j, "showError", where, kind.showError) ||
            !Number(j, "length", where, kind.length, 0.1, 600))
            return false;
        // Number works on doubles, so the count goes through one. The conversion drops a fraction,
        // 2.9 becoming 2, and the limit of 1e6 keeps the result within an int.
        double failFirst = kind.failFirst;
        if (!Number(j, "failFirst", where, failFirst, 0, 1e6)) return false;
        kind.failFirst = int(failFirst);
        if (errorKind == "noFill") kind.loadErrorKind = SimLoadErrorKind::NoFill;
        else if (errorKind == "internal") kind.loadErrorKind = SimLoadErrorKind::Internal;
        else if (errorKind == "network") kind.loadErrorKind = SimLoadErrorKind::Network;
        else if (errorKind == "timeout") kind.loadErrorKind = SimLoadErrorKind::Timeout;
        else return Fail(where + ".loadErrorKind", "expected \"noFill\", \"internal\", \"network\" or \"timeout\"");
        return true;
    }

    bool Network(const Json& j, const std::string& where, SimNetworkProfile& net)
    {
        if (!Object(j, where, {"name", "initDelay", "initError", "adapters", "rewarded", "interstitial", "banner"})) return false;
        if (!Text(j, "name", where, net.name)) return false;
        // Absent keeps the default delay, null clears it and a number replaces it. Null is handled
        // first because Number would refuse it.
        if (j.contains("initDelay")) {
            if (j["initDelay"].is_null()) {
                net.initDelay.reset();
            } else {
                double d = 0;
                if (!Number(j, "initDelay", where, d, 0, 3600)) return false;
                net.initDelay = d;
            }
        }
        if (!Text(j, "initError", where, net.initError)) return false;
        if (j.contains("adapters")) {
            const Json& list = j["adapters"];
            if (!list.is_array()) return Fail(where + ".adapters", "expected a list");
            // A list in the file replaces the default adapters and does not add to them, so an
            // empty list leaves none.
            net.adapters.clear();
            for (size_t i = 0; i < list.size(); ++i) {
                std::string at = where + ".adapters[" + std::to_string(i) + "]";
                const Json& a = list[i];
                SimAdapterProfile adapter;
                // An adapter that gives no state is ready, and one that gives no latency has 0.
                std::string state = "Ready";
                double latency = 0;
                if (!Object(a, at, {"name", "state", "description", "latency"}) || !Text(a, "name", at, adapter.name) ||
                    !Text(a, "state", at, state) || !Text(a, "description", at, adapter.description) ||
                    !Number(a, "latency", at, latency, 0, 1e6))
                    return false;
                if (state != "Ready" && state != "NotReady") return Fail(at + ".state", "expected \"Ready\" or \"NotReady\"");
                adapter.ready = state == "Ready";
                adapter.latency = int32_t(latency);
                net.adapters.push_back(std::move(adapter));
            }
        }
        // Each key is paired with a pointer to the member it fills, so Kind writes into net
        // itself.
        for (auto [key, kind] : {std::pair{"rewarded", &net.rewarded}, {"interstitial", &net.interstitial}, {"banner", &net.banner}})
            if (j.contains(key) && !Kind(j[key], where + "." + key, *kind)) return false;
        return true;
    }

private:
    static std::string Show(double d)
    {
        // A stream prints 0.1 as "0.1", where std::to_string would give "0.100000". Large limits
        // turn to exponents: 1e6 reads "1e+06".
        std::ostringstream s;
        s << d;
        return s.str();
    }
    std::string file_;
};

} // namespace

SimAdsProfileResult ParseSimAdsProfile(std::string_view text, const std::string& fileName)
{
    SimAdsProfileResult result;
    // With exceptions turned off, bad text comes back as a discarded value, which is tested below.
    Json root = Json::parse(text, nullptr, false);
    Reader r(fileName);
    if (root.is_discarded()) {
        result.error = fileName + ": not valid JSON";
        return result;
    }
    // value() throws on anything but an object, so is_object() has to come first. A missing
    // "format" yields null, which differs from the expected text.
    if (!root.is_object() || root.value("format", Json()) != "dressup-ads-profile") {
        result.error = fileName + ": not an advertising profile (\"format\" must be \"dressup-ads-profile\")";
        return result;
    }
    // On a non-const object operator[] adds a null for a missing "version", and null fails the
    // integer test. 1.0 is refused too, as the parser stores it as floating point.
    if (!root["version"].is_number_integer() || root["version"].get<int64_t>() != 1) {
        result.error = fileName + ": unknown \"version\" (expected 1)";
        return result;
    }
    SimAdsProfile& p = result.profile;
    bool ok = r.Object(root, "profile", {"format", "version", "name", "seed", "viewer", "primary", "fallback"}) &&
              r.Text(root, "name", "profile", p.name);
    if (ok && root.contains("seed")) {
        // The parser stores whole numbers without a minus sign as unsigned, so 7 passes while -1,
        // 7.0 and "7" are refused.
        if (!root["seed"].is_number_unsigned()) ok = r.Fail("profile.seed", "expected a whole number from 0");
        else p.seed = root["seed"].get<uint64_t>();
    }
    if (ok && root.contains("viewer")) {
        const Json& v = root["viewer"];
        std::string does = "watch";
        ok = r.Object(v, "viewer", {"does", "after"}) && r.Text(v, "does", "viewer", does) &&
             r.Number(v, "after", "viewer", p.viewerAfter, 0, 600);
        if (ok) {
            if (does == "watch") p.viewer = SimViewer::Watch;
            else if (does == "close") p.viewer = SimViewer::CloseEarly;
            else if (does == "skip") p.viewer = SimViewer::Skip;
            else ok = r.Fail("viewer.does", "expected \"watch\", \"close\" or \"skip\"");
        }
    }
    if (ok && root.contains("primary")) ok = r.Network(root["primary"], "primary", p.primary);
    if (ok && root.contains("fallback")) ok = r.Network(root["fallback"], "fallback", p.fallback);
    if (!ok) result.error = r.error;
    return result;
}

SimAdsProfileResult LoadSimAdsProfile(const std::string& nameOrFile, const std::string& contentDir)
{
    // With contentDir "content", "phone" becomes "content/ads/phone.json", while "my.json" and
    // "dir/my" are used as they stand. The size must exceed 5, so ".json" alone counts as a name.
    bool isFile = nameOrFile.find('/') != std::string::npos ||
                  (nameOrFile.size() > 5 && nameOrFile.compare(nameOrFile.size() - 5, 5, ".json") == 0);
    std::string path = isFile ? nameOrFile : contentDir + "/ads/" + nameOrFile + ".json";
    // The error_code overload does not throw. A path that does not exist gives false here and is
    // reported by the open below. Folders get their own test because some platforms open one as a
    // stream without complaint.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        SimAdsProfileResult result;
        result.error = path + ": is a folder, not an advertising profile";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SimAdsProfileResult result;
        result.error = isFile ? path + ": cannot be read"
                              : "no advertising profile named \"" + nameOrFile + "\" (" + path + " cannot be read)";
        return result;
    }
    std::stringstream text;
    // An empty file gives an empty text, which the parser refuses as not valid JSON.
    text << in.rdbuf();
    return ParseSimAdsProfile(text.str(), path);
}

} // namespace Platform
