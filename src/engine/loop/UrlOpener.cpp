/*
 * Sorts addresses into web, market or refused by their characters and scheme, and passes one to
 * xdg-open; Open does no checking itself, so callers classify the address first.
 */
#include "engine/loop/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string>

extern char** environ;

namespace {
// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

AddressKind ClassifyAddress(std::string_view address) {
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return AddressKind::Refused;
    }
    if (StartsWithNoCase(address, "https://") && address.size() > 8) return AddressKind::Web;
    if (StartsWithNoCase(address, "http://") && address.size() > 7) return AddressKind::Web;
    if (StartsWithNoCase(address, "market://") && address.size() > 9) return AddressKind::Market;
    return AddressKind::Refused;
}

void DesktopUrlOpener::Open(std::string_view address) {
    // A string_view need not end in a null character, which argv requires.
    const std::string target(address);
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(child, &status, WNOHANG);
    }
}
