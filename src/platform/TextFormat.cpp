/*
 * Formats booleans and numbers as text through snprintf into local buffers. Whole is Padded with a
 * minimum of one digit, so both round alike.
 */
#include "platform/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    const long long rounded = std::llround(static_cast<double>(value));
    char buffer[40];
    // The sign is printed apart so that `digits` counts digits alone. It comes from the rounded
    // value, so -0.4 gives "0".
    std::snprintf(buffer, sizeof buffer, "%s%0*lld", rounded < 0 ? "-" : "", digits, std::llabs(rounded));
    return buffer;
}

}  // namespace TextFormat
