/*
 * Builds the simulated ad network's settings from built-in defaults overlaid with an optional JSON
 * document, and answers per-unit lookups on the result. LoadAdNetworkRules starts from Defaults()
 * and hands the file's text to ParseAdNetworkRules, which lets ReadDocument write into a copy.
 * Settings the document leaves out keep their earlier values, except within a listed unit, whose
 * rule is replaced whole. The helpers reject bad input by throwing, and ParseAdNetworkRules turns
 * the exception into a false result and an error text.
 */
#include "engine/adnet/AdNetworkRules.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

using nlohmann::json;

// FormatNamed compares document keys with these strings, so changing one also changes which keys
// under "formats" are accepted.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app-open";
    }
    return "?";
}

AdNetworkRules AdNetworkRules::Defaults() {
    AdNetworkRules rules;
    rules.formats[static_cast<int>(AdFormat::Banner)] = {0.3, 1.0};
    rules.formats[static_cast<int>(AdFormat::Interstitial)] = {0.6, 1.0};
    rules.formats[static_cast<int>(AdFormat::Rewarded)] = {0.8, 1.0};
    rules.formats[static_cast<int>(AdFormat::AppOpen)] = {0.5, 1.0};
    rules.testUnits = {"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
                       "ca-app-pub-3940256099942544/5224354917"};
    return rules;
}

// The map's transparent comparator lets a string_view be looked up without building a string. The
// pointer leads into the map, so it must not outlive these rules; null means the unit has no
// override.
const AdUnitRule* AdNetworkRules::unit(std::string_view id) const {
    auto found = units.find(id);
    return found == units.end() ? nullptr : &found->second;
}

bool AdNetworkRules::IsTestUnit(std::string_view id) const {
    for (const std::string& test : testUnits)
        if (test == id) return true;
    return false;
}

// A unit's own timing wins. A unit without a rule, or with a rule that leaves the timing unset,
// gets the network-wide one.
RewardTiming AdNetworkRules::RewardTimingFor(std::string_view id) const {
    const AdUnitRule* rule = unit(id);
    return rule && rule->rewardTiming ? *rule->rewardTiming : rewardTiming;
}

namespace {
// Walks the enum by number, which works only while the formats run from 0 to kAdFormatCount - 1
// without gaps.
std::optional<AdFormat> FormatNamed(std::string_view name) {
    for (int i = 0; i < kAdFormatCount; ++i)
        if (name == AdFormatName(static_cast<AdFormat>(i))) return static_cast<AdFormat>(i);
    return std::nullopt;
}

RewardTiming TimingNamed(const std::string& name) {
    if (name == "beforeClose") return RewardTiming::BeforeClose;
    if (name == "afterClose") return RewardTiming::AfterClose;
    if (name == "never") return RewardTiming::Never;
    throw std::invalid_argument("reward timing '" + name + "' is not beforeClose, afterClose or never");
}

// Both bounds are allowed: 0 and 1 pass, 1.2 throws. `where` is the format or unit name, so the
// error says which entry is wrong.
double Rate(const json& value, const std::string& where) {
    const double rate = value.get<double>();
    if (rate < 0 || rate > 1) throw std::invalid_argument(where + ": fillRate must be within 0 and 1");
    return rate;
}

double Latency(const json& value, const std::string& where) {
    const double latency = value.get<double>();
    if (latency < 0) throw std::invalid_argument(where + ": latency must not be negative");
    return latency;
}

// Overrides field by field: {"banner": {"latency": 2}} changes the banner latency to 2 and leaves
// its fill rate as it was. An unknown format name throws, which rejects the whole document.
void ReadFormats(const json& formats, AdNetworkRules& rules) {
    for (const auto& [name, rule] : formats.items()) {
        const std::optional<AdFormat> format = FormatNamed(name);
        if (!format) throw std::invalid_argument("unknown ad format '" + name + "'");
        AdFormatRule& target = rules.formats[static_cast<int>(*format)];
        if (rule.contains("latency")) target.latency = Latency(rule["latency"], name);
        if (rule.contains("fillRate")) target.fillRate = Rate(rule["fillRate"], name);
    }
}

void ReadUnits(const json& units, AdNetworkRules& rules) {
    for (const auto& [id, rule] : units.items()) {
        // Starts from an empty rule, so a field the document omits stays unset, even if an earlier
        // rule for the same id had it.
        AdUnitRule unit;
        if (rule.contains("latency")) unit.latency = Latency(rule["latency"], id);
        if (rule.contains("fillRate")) unit.fillRate = Rate(rule["fillRate"], id);
        if (rule.contains("rewardTiming")) unit.rewardTiming = TimingNamed(rule["rewardTiming"].get<std::string>());
        unit.message = rule.value("message", std::string());
        rules.units[id] = unit;
    }
}

void ReadMessages(const json& messages, AdFailureMessages& out) {
    // Each current text doubles as the fallback, so an absent key changes nothing; a value that is
    // not a string throws.
    out.noFill = messages.value("noFill", out.noFill);
    out.offline = messages.value("offline", out.offline);
    out.notLoaded = messages.value("notLoaded", out.notLoaded);
    out.alreadyShown = messages.value("alreadyShown", out.alreadyShown);
    out.expired = messages.value("expired", out.expired);
    out.anotherShowing = messages.value("anotherShowing", out.anotherShowing);
}

void ReadDocument(const json& doc, AdNetworkRules& rules) {
    if (doc.contains("formats")) ReadFormats(doc["formats"], rules);
    if (doc.contains("units")) ReadUnits(doc["units"], rules);
    // Replaces the whole list, so a document that names test units must repeat any defaults it
    // wants to keep.
    if (doc.contains("testUnits")) rules.testUnits = doc["testUnits"].get<std::vector<std::string>>();
    if (doc.contains("initializeLatency")) rules.initializeLatency = Latency(doc["initializeLatency"], "initialize");
    // Given in hours, kept in seconds: 1.5 becomes 5400.
    if (doc.contains("appOpenLifetimeHours")) rules.appOpenLifetime = doc["appOpenLifetimeHours"].get<double>() * 3600.0;
    if (doc.contains("reward")) {
        const json& reward = doc["reward"];
        rules.reward.type = reward.value("type", rules.reward.type);
        rules.reward.amount = reward.value("amount", rules.reward.amount);
        if (reward.contains("timing")) rules.rewardTiming = TimingNamed(reward["timing"].get<std::string>());
    }
    if (doc.contains("paid")) {
        rules.paid.currencyCode = doc["paid"].value("currency", rules.paid.currencyCode);
        rules.paid.value = doc["paid"].value("value", rules.paid.value);
    }
    if (doc.contains("messages")) ReadMessages(doc["messages"], rules.messages);
}
}  // namespace

bool ParseAdNetworkRules(std::string_view text, AdNetworkRules& rules, std::string& error) {
    // Work on a copy: if "formats" is valid but "units" then throws, the caller's rules must not
    // keep the half that was read.
    AdNetworkRules parsed = rules;
    try {
        const json doc = json::parse(text);
        // An array or a number would pass through ReadDocument without matching a key and count as
        // a success that changed nothing.
        if (!doc.is_object()) throw std::invalid_argument("the document is not an object");
        ReadDocument(doc, parsed);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    rules = std::move(parsed);
    return true;
}

AdNetworkRules LoadAdNetworkRules(const std::string& path) {
    AdNetworkRules rules = AdNetworkRules::Defaults();
    std::ifstream file(path);
    if (!file) {
        Log::Warning("Ad network rules '" + path + "' not found; using the defaults");
        return rules;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    // On failure `rules` still holds the defaults, because parsing assigns to it only after the
    // whole document was read.
    if (!ParseAdNetworkRules(text.str(), rules, error))
        Log::Warning("Ad network rules '" + path + "' are invalid (" + error + "); using the defaults");
    return rules;
}

// The content root rule of the rest of the engine: ESCAPE_CONTENT_DIR, else the configured folder.
std::string DefaultAdNetworkRulesPath() {
    // A variable that is set but empty counts as unset; otherwise the path would start at the
    // filesystem root.
    const char* dir = std::getenv("ESCAPE_CONTENT_DIR");
    const std::string root = dir && *dir ? dir : ESCAPE_ADNET_DEFAULT_CONTENT_DIR;
    return root + "/resources/AdNetwork.json";
}
