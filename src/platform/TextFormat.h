#pragma once
// How the engine turns values into text, the same in every locale.
#include <string>

namespace TextFormat {
// "True" / "False".
std::string Bool(bool value);
// Up to 7 significant digits, '.' as the decimal point: 0.05 -> "0.05", 1e8 -> "1E+08".
std::string Float(float value);
// Whole number, halves rounded away from zero: 2.5 -> "3".
std::string Whole(float value);
// Whole number padded with zeros to at least `digits` digits: ("00", 5) -> "05", -5 -> "-05".
std::string Padded(float value, int digits);
}  // namespace TextFormat
