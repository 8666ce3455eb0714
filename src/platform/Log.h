#pragma once
// The engine's log: messages, warnings and errors, stamped with the frame and game time.
#include <string>
#include <string_view>

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    int frame;
    double gameTime;
};

namespace Log {
void Message(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace Log
