#pragma once
// Text from files and callers is echoed into logs and messages; control characters in it could forge
// log lines or move a terminal's cursor, so they are shown as escapes instead.
#include <string>
#include <string_view>

// "\n" -> "\\n", "\t" -> "\\t", other bytes below 0x20, 0x7f and bytes that are not UTF-8 -> "\\xNN".
// Long text is cut at `limit` bytes with "..." so one huge value cannot flood a log.
std::string EscapeControl(std::string_view text, std::size_t limit = 512);
