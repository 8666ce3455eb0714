/*
 * Turns the arguments into a CommandLine, gives the usage text and picks the data folder. Parsing
 * goes through the arguments once, from left to right, and stops at the first one it can't accept,
 * returning the message to show; an empty string means success. Rules that involve more than one
 * option are tested after that pass, so the order of options doesn't matter, while the command
 * word has to come first.
 */
#include "app/CommandLine.h"

#include <cstdlib>

namespace {
// Accepts the text only if strtod consumes all of it: "2.5" passes, while "12s" stops at the "s"
// and fails. Empty text needs its own test, because there the end pointer already stands on the
// terminator. The output is written even when the result is false.
bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}
}  // namespace

// The output is filled as the arguments are read, so after an error it holds whatever came before
// the bad one. Options that are not given keep the defaults of CommandLine, and one given twice
// keeps its last value.
std::string ParseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves the loop index past it, so it is
        // not read again as an option. It returns false when the option is the last argument.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") out.help = true;
        else if (arg == "--version") out.version = true;
        else if (arg == "--headless") out.headless = true;
        else if (arg == "--summary") out.summary = true;
        else if (arg == "--script") { if (!value(out.script)) return "--script needs a file"; }
        else if (arg == "--trace") { if (!value(out.trace)) return "--trace needs a file"; }
        else if (arg == "--record") { if (!value(out.record)) return "--record needs a file"; }
        else if (arg == "--data-dir") { if (!value(out.dataDir)) return "--data-dir needs a folder"; }
        else if (arg == "--content-dir") { if (!value(out.contentDir)) return "--content-dir needs a folder"; }
        else if (arg == "--screenshot") { if (!value(out.screenshot)) return "--screenshot needs a file"; }
        else if (arg == "--at") {
            // The negated comparison also refuses "nan", which strtod accepts and for which a
            // plain "less than 0" test would be false.
            if (!value(text) || !ParseNumber(text, out.at) || !(out.at >= 0)) return "--at needs a number of seconds";
        } else if (arg == "--seconds") {
            if (!value(text) || !ParseNumber(text, out.seconds) || out.seconds < 0) return "--seconds needs a number of seconds";
        } else if (arg == "--seed") {
            double seed = 0;
            // The upper limit is the largest 32-bit unsigned value, so the cast below can't
            // overflow.
            if (!value(text) || !ParseNumber(text, seed) || seed < 0 || seed > 4294967295.0) return "--seed needs a whole number";
            out.seed = static_cast<std::uint32_t>(seed);
        } else if (arg == "--level") {
            double level = 0;
            // The range is tested before the cast, which keeps the value within int. The last test
            // refuses fractions: 3.5 casts to 3, which differs from 3.5.
            if (!value(text) || !ParseNumber(text, level) || level < 0 || level > 1000 || level != static_cast<int>(level))
                return "--level needs a level number";
            out.level = static_cast<int>(level);
        } else if (!arg.empty() && arg[0] != '-' && i == 0) {
            out.command = arg;
        } else {
            return "unknown argument '" + arg + "'";
        }
    }
    // Tested after the loop so that the default "play" and a word from the command line pass
    // through the same list. A new command has to be added here as well as in the usage text.
    if (out.command != "play" && out.command != "check" && out.command != "demo" && out.command != "analytics" &&
        out.command != "autoplay")
        return "unknown command '" + out.command + "'";
    // The time starts at -1, so a negative value here means that --at was not given.
    if (!out.screenshot.empty() && out.at < 0) return "--screenshot needs --at SECONDS";
    if (out.screenshot.empty() && out.at >= 0) return "--at goes with --screenshot FILE";
    return {};
}

std::string UsageText() {
    return "usage: escape [--headless] [--script FILE] [--trace FILE] [--seconds T] [--seed N] [--data-dir DIR]\n"
           "              [--summary]\n"
           "       escape --record FILE               play in the window and keep the input as a driver script\n"
           "       escape --screenshot FILE --at SECONDS [--script FILE]  draw the game offscreen into a PNG\n"
           "       escape check [--content-dir DIR]   check all shipped content\n"
           "       escape analytics [--data-dir DIR]  report what the local analytics store holds\n"
           "       escape demo [--data-dir DIR]       the game's headless tour with a summary (a fresh save unless\n"
           "                                          one is named)\n"
           "       escape --version | --help          also say which content folder is in use\n"
           "       --content-dir DIR                  play or check the content in DIR\n"
           "       escape autoplay [--level N] [--data-dir DIR]  play the campaign headless (a fresh data folder\n"
           "                                          unless one is named)\n";
}

// The first source that isn't empty wins, and a variable set to an empty string counts as unset.
// With only HOME=/home/u set, the result is /home/u/.local/share/escape. When nothing is set, the
// folder is relative to the working directory.
std::string ResolveDataDir(const CommandLine& line) {
    if (!line.dataDir.empty()) return line.dataDir;
    if (const char* dir = std::getenv("ESCAPE_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/escape";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/escape";
    return ".escape-data";
}
