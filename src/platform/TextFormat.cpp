#include "platform/TextFormat.h"

#include <cmath>
#include <cstdio>

namespace TextFormat {

std::string Bool(bool value) { return value ? "True" : "False"; }

std::string Float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // %G never uses the locale's decimal point here: the program never calls setlocale.
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    // Negative zero prints as "-0"; only that exact text is replaced, so "-0.5" keeps its sign.
    if (buffer[0] == '-' && buffer[1] == '0' && buffer[2] == '\0') return "0";
    return buffer;
}

std::string Whole(float value) { return Padded(value, 1); }

std::string Padded(float value, int digits) {
    if (!std::isfinite(value)) return Float(value);
    // Rounded in double: every float's whole part fits, where a 64-bit integer overflows past 9.2e18.
    const double rounded = std::round(static_cast<double>(value));
    const int width = digits < 1 ? 1 : digits > 64 ? 64 : digits;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s%0*.0f", rounded < 0 ? "-" : "", width, std::fabs(rounded));
    return buffer;
}

}  // namespace TextFormat
