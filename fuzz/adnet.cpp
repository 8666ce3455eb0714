// The ad network's rules: a document is refused, or every value it set is within its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/adnet/AdNetworkRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AdNetworkRules rules = AdNetworkRules::Defaults();
    std::string error;
    if (!ParseAdNetworkRules(std::string_view(reinterpret_cast<const char*>(data), size), rules, error)) return 0;
    // Each range is stated as what must hold and then negated, so a NaN, for which `>=` is false,
    // traps too; testing `latency < 0` would let it through.
    for (const AdFormatRule& format : rules.formats)
        if (!(format.latency >= 0 && format.fillRate >= 0 && format.fillRate <= 1)) __builtin_trap();
    for (const auto& [id, unit] : rules.units)
        if ((unit.latency && !(*unit.latency >= 0)) || (unit.fillRate && !(*unit.fillRate >= 0 && *unit.fillRate <= 1)))
            __builtin_trap();
    // Infinity passes `>= 0`, so the lifetime needs its own finite test.
    if (!(rules.paid.value >= 0 && std::isfinite(rules.appOpenLifetime) && rules.appOpenLifetime >= 0 &&
          rules.reward.amount >= 0))
        __builtin_trap();
    return 0;
}
