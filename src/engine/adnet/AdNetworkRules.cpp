/*
 * Turns a JSON document into the rules of the simulated ad network and answers lookups on them.
 * LoadAdNetworkRules starts from Defaults() and hands the file's text to ParseAdNetworkRules,
 * which lets ReadDocument write into a copy, one section at a time. Each section reader checks
 * types and ranges through the small helpers (ObjectAt, NumberAt, StringAt) and throws RuleError
 * with the path of the bad value. The copy replaces the caller's rules only when the whole
 * document has been read, so a bad document changes nothing.
 */
#include "engine/adnet/AdNetworkRules.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/validate/JsonCheck.h"
#include "engine/validate/TextEscape.h"
#include "platform/Log.h"

using nlohmann::json;

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app-open";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

// Each pair is {latency in seconds, fill rate}, in the member order of AdFormatRule. Everything
// not set here, such as the failure messages, keeps the initialisers in the header.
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

// The map's std::less<> lets find() take the string_view without building a string. The pointer
// refers into `units`, so it must not be kept after the rules are assigned over or destroyed.
const AdUnitRule* AdNetworkRules::unit(std::string_view id) const {
    auto found = units.find(id);
    return found == units.end() ? nullptr : &found->second;
}

bool AdNetworkRules::IsTestUnit(std::string_view id) const {
    for (const std::string& test : testUnits)
        if (test == id) return true;
    return false;
}

// The unit's own timing wins when it is set; a unit without a rule, or whose rule leaves the
// timing out, gets the network-wide one.
RewardTiming AdNetworkRules::RewardTimingFor(std::string_view id) const {
    const AdUnitRule* rule = unit(id);
    return rule && rule->rewardTiming ? *rule->rewardTiming : rewardTiming;
}

namespace {
// The inverse of AdFormatName. It walks the values 0 to kAdFormatCount - 1, so a new format needs
// its name there and a higher count to be found here.
std::optional<AdFormat> FormatNamed(std::string_view name) {
    for (int i = 0; i < kAdFormatCount; ++i)
        if (name == AdFormatName(static_cast<AdFormat>(i))) return static_cast<AdFormat>(i);
    return std::nullopt;
}

// A problem in the document, located by its path ("units.<id>.fillRate"); caught in ParseAdNetworkRules.
struct RuleError : std::invalid_argument {
    RuleError(const std::string& where, const std::string& what) : std::invalid_argument(where + ": " + what) {}
};

// Hands back the same reference, so a check can stand directly in a loop header or be used as a
// bare statement.
const json& ObjectAt(const json& value, const std::string& where) {
    if (!value.is_object()) throw RuleError(where, std::string("expected an object, got ") + JsonCheck::Kind(value));
    return value;
}

// The type is checked before the range so that the message tells a wrong type from a value out of
// bounds. `range` is only the wording for the message and has to be kept in step with `min` and
// `max`.
double NumberAt(const json& value, const std::string& where, double min, double max, const char* range) {
    if (!value.is_number()) throw RuleError(where, std::string("expected a number, got ") + JsonCheck::Kind(value));
    const std::optional<double> number = JsonCheck::Number(value, min, max);
    if (!number) throw RuleError(where, std::string("must be ") + range);
    return *number;
}

std::string StringAt(const json& value, const std::string& where) {
    if (!value.is_string()) throw RuleError(where, std::string("expected a string, got ") + JsonCheck::Kind(value));
    return value.get<std::string>();
}

// No rule needs more than a day of latency, or a lifetime longer than a year.
constexpr double kMaxSeconds = 86400;
// 24 * 366 = 8784, the figure the appOpenLifetimeHours message quotes.
constexpr double kMaxHours = 24 * 366;

RewardTiming TimingNamed(const json& value, const std::string& where) {
    const std::string name = StringAt(value, where);
    if (name == "beforeClose") return RewardTiming::BeforeClose;
    if (name == "afterClose") return RewardTiming::AfterClose;
    if (name == "never") return RewardTiming::Never;
    throw RuleError(where, "'" + EscapeControl(name) + "' is not beforeClose, afterClose or never");
}

// Adds ".fillRate" to the path itself, so callers pass the path of the enclosing object; Latency
// takes the full path instead.
double Rate(const json& value, const std::string& where) {
    return NumberAt(value, where + ".fillRate", 0, 1, "within 0 and 1");
}

double Latency(const json& value, const std::string& where) {
    return NumberAt(value, where, 0, kMaxSeconds, "from 0 to 86400 seconds");
}

// A format's entry changes only the keys it names: {"banner": {"fillRate": 0.5}} leaves the banner
// latency at 0.3 over the defaults. An unknown format name is refused, while unknown keys inside
// an entry are ignored.
void ReadFormats(const json& formats, AdNetworkRules& rules) {
    for (const auto& [name, rule] : ObjectAt(formats, "formats").items()) {
        const std::optional<AdFormat> format = FormatNamed(name);
        if (!format) throw RuleError("formats", "unknown ad format '" + EscapeControl(name) + "'");
        const std::string where = "formats." + name;
        AdFormatRule& target = rules.formats[static_cast<int>(*format)];
        ObjectAt(rule, where);
        // The const operator[] of nlohmann::json requires the key to exist, so contains() has to
        // come first here and in the other readers.
        if (rule.contains("latency")) target.latency = Latency(rule["latency"], where + ".latency");
        if (rule.contains("fillRate")) target.fillRate = Rate(rule["fillRate"], where);
    }
}

void ReadUnits(const json& units, AdNetworkRules& rules) {
    for (const auto& [id, rule] : ObjectAt(units, "units").items()) {
        // The id is escaped only for messages; the map below is keyed by the id as written.
        const std::string where = "units." + EscapeControl(id);
        ObjectAt(rule, where);
        // Starts blank, so an entry replaces an earlier rule for the same id as a whole instead of
        // merging with it. Optionals left empty mean the unit has no value of its own.
        AdUnitRule unit;
        if (rule.contains("latency")) unit.latency = Latency(rule["latency"], where + ".latency");
        if (rule.contains("fillRate")) unit.fillRate = Rate(rule["fillRate"], where);
        if (rule.contains("rewardTiming")) unit.rewardTiming = TimingNamed(rule["rewardTiming"], where + ".rewardTiming");
        if (rule.contains("message")) unit.message = StringAt(rule["message"], where + ".message");
        rules.units[id] = unit;
    }
}

void ReadMessages(const json& messages, AdFailureMessages& out) {
    // Pairs each JSON key with the field it fills; a new message needs a row here as well as a
    // field in AdFailureMessages.
    const std::pair<const char*, std::string*> keys[] = {
        {"noFill", &out.noFill},           {"offline", &out.offline}, {"notLoaded", &out.notLoaded},
        {"alreadyShown", &out.alreadyShown}, {"expired", &out.expired}, {"anotherShowing", &out.anotherShowing}};
    ObjectAt(messages, "messages");
    for (const auto& [key, target] : keys)
        if (messages.contains(key)) *target = StringAt(messages[key], std::string("messages.") + key);
}

// The result replaces the built-in test units and is not added to them, so an empty list leaves no
// test units. A bad element is reported by index, as in "testUnits[2]".
std::vector<std::string> TestUnits(const json& list) {
    if (!list.is_array()) throw RuleError("testUnits", std::string("expected a list, got ") + JsonCheck::Kind(list));
    std::vector<std::string> units;
    for (std::size_t i = 0; i < list.size(); ++i) units.push_back(StringAt(list[i], "testUnits[" + std::to_string(i) + "]"));
    return units;
}

void ReadReward(const json& reward, AdNetworkRules& rules) {
    ObjectAt(reward, "reward");
    if (reward.contains("type")) rules.reward.type = StringAt(reward["type"], "reward.type");
    if (reward.contains("amount"))
        rules.reward.amount = NumberAt(reward["amount"], "reward.amount", 0, 1e9, "from 0 to 1e9");
    if (reward.contains("timing")) rules.rewardTiming = TimingNamed(reward["timing"], "reward.timing");
}

// The cast drops any fraction, so 12.9 is stored as 12. Whole numbers up to 1e15 are exact in a
// double, so the range check loses nothing.
void ReadPaid(const json& paid, AdNetworkRules& rules) {
    ObjectAt(paid, "paid");
    if (paid.contains("currency")) rules.paid.currencyCode = StringAt(paid["currency"], "paid.currency");
    // Micros of the currency; anything near the 64-bit limit is a mistake, not a price.
    if (paid.contains("value"))
        rules.paid.value = static_cast<std::int64_t>(NumberAt(paid["value"], "paid.value", 0, 1e15, "from 0 to 1e15"));
}

// Every section is optional and an absent one keeps the value already in `rules`. Unknown
// top-level keys are ignored.
void ReadDocument(const json& doc, AdNetworkRules& rules) {
    if (doc.contains("formats")) ReadFormats(doc["formats"], rules);
    if (doc.contains("units")) ReadUnits(doc["units"], rules);
    if (doc.contains("testUnits")) rules.testUnits = TestUnits(doc["testUnits"]);
    if (doc.contains("initializeLatency")) rules.initializeLatency = Latency(doc["initializeLatency"], "initializeLatency");
    // Given in hours but kept in seconds: 4 becomes 14400.
    if (doc.contains("appOpenLifetimeHours"))
        rules.appOpenLifetime =
            NumberAt(doc["appOpenLifetimeHours"], "appOpenLifetimeHours", 0, kMaxHours, "from 0 to 8784 hours") * 3600.0;
    if (doc.contains("reward")) ReadReward(doc["reward"], rules);
    if (doc.contains("paid")) ReadPaid(doc["paid"], rules);
    if (doc.contains("messages")) ReadMessages(doc["messages"], rules.messages);
}
}  // namespace

bool ParseAdNetworkRules(std::string_view text, AdNetworkRules& rules, std::string& error) {
    // Work on a copy: a reader may throw after earlier sections have been stored, and `rules` must
    // not be left half changed.
    AdNetworkRules parsed = rules;
    json doc;
    if (!JsonCheck::Parse(text, doc, error)) return false;
    try {
        if (!doc.is_object()) throw std::invalid_argument("the document is not an object");
        ReadDocument(doc, parsed);
    } catch (const std::exception& failure) {
        // The text of a RuleError already carries the path of the value, such as "reward.amount:
        // must be from 0 to 1e9".
        error = failure.what();
        return false;
    }
    rules = std::move(parsed);
    return true;
}

AdNetworkRules LoadAdNetworkRules(const std::string& path) {
    AdNetworkRules rules = AdNetworkRules::Defaults();
    std::string text, error;
    if (!JsonCheck::ReadFile(path, text, error)) {
        // The plain read error is worded as "not found"; other reasons are shown as they come.
        Log::Warning("Ad network rules '" + EscapeControl(path) + "' " +
                     (error == "cannot be read" ? "not found" : error) + "; using the defaults");
        return rules;
    }
    // A failed parse leaves `rules` as the defaults set above, so both outcomes share the return
    // below.
    if (!ParseAdNetworkRules(text, rules, error))
        Log::Warning("Ad network rules '" + EscapeControl(path) + "' are invalid (" + EscapeControl(error) +
                     "); using the defaults");
    return rules;
}

// The content root rule of the rest of the engine: ESCAPE_CONTENT_DIR, else the configured folder.
std::string DefaultAdNetworkRulesPath() {
    const char* dir = std::getenv("ESCAPE_CONTENT_DIR");
    // A variable that is set but empty counts as unset, since it would otherwise give a path
    // starting at the file system root.
    const std::string root = dir && *dir ? dir : ESCAPE_ADNET_DEFAULT_CONTENT_DIR;
    return root + "/resources/AdNetwork.json";
}
