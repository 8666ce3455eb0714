// The content reader against the general parser: for any text both must agree on whether it parses,
// on the message when it does not, and on every value and number kind when it does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/ContentJson.h"
#include "engine/validate/JsonCheck.h"

namespace {
bool Same(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other)
            if (it.key() != other.key() || !Same(*it, *other)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
    }
    return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json general, content;
    std::string generalError, contentError;
    const bool generalParsed = JsonCheck::Parse(text, general, generalError);
    const bool contentParsed = ContentJson::Parse(text, content, contentError);
    if (generalParsed != contentParsed || generalError != contentError || !Same(general, content)) __builtin_trap();
    return 0;
}
