/*
 * Sorts addresses by scheme and hands them to a desktop program started as a child process.
 * ClassifyAddress gives the verdict but Open does not ask for it, so callers must classify first.
 * Open then filters the process environment through OpenerEnvironment, spawns the program with the
 * address as its one argument, and leaves a detached thread to wait for it. Success means the
 * program started, not that a page opened.
 */
#include "engine/loop/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

AddressKind ClassifyAddress(std::string_view address) {
    for (char c : address) {
        // Unsigned, so that bytes above 0x7f, as in UTF-8 text, do not turn negative and fall
        // under the 0x20 limit.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return AddressKind::Refused;
    }
    if (StartsWithNoCase(address, "https://") && address.size() > 8) return AddressKind::Web;
    if (StartsWithNoCase(address, "http://") && address.size() > 7) return AddressKind::Web;
    if (StartsWithNoCase(address, "market://") && address.size() > 9) return AddressKind::Market;
    return AddressKind::Refused;
}

std::vector<std::string> OpenerEnvironment(const char* const* environment) {
    static constexpr std::string_view kNames[] = {"PATH", "HOME", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY",
                                                  "DBUS_SESSION_BUS_ADDRESS", "LANG", "BROWSER"};
    static constexpr std::string_view kPrefixes[] = {"XDG_", "LC_"};
    std::vector<std::string> kept;
    for (const char* const* entry = environment; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        // Without an equals sign the name is the whole entry, and such an entry is dropped.
        if (name.size() == text.size()) continue;
        bool allowed = false;
        for (std::string_view known : kNames) allowed = allowed || name == known;
        for (std::string_view prefix : kPrefixes) allowed = allowed || name.substr(0, prefix.size()) == prefix;
        if (allowed) kept.emplace_back(text);
    }
    return kept;
}

bool DesktopUrlOpener::Open(std::string_view address, std::string& failure) {
    const std::string target(address);
    std::vector<std::string> environment = OpenerEnvironment(environ);
    std::vector<char*> envp;
    // These pointers refer into the strings of environment, which must stay unchanged until the
    // spawn returns.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {program_.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv, envp.data());
    // posix_spawnp returns its error code instead of setting errno.
    if (error != 0) {
        failure = "could not start " + program_ + ": " + std::strerror(error);
        return false;
    }
    // The opener may hand over to a browser and return at once, or stay until the browser closes;
    // a thread waits for it either way, so no exited child is left behind.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
