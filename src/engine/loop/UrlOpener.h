#pragma once
// Hands a checked address to the desktop, or records it (headless runs and tests).
#include <string>
#include <string_view>
#include <vector>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // `address` has already been checked: http, https or market, no spaces or control characters.
    // Returns false with `failure` saying why when the address could not be handed on.
    virtual bool Open(std::string_view address, std::string& failure) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view address, std::string&) override {
        opened.emplace_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// Starts the desktop's opener directly (no shell involved), so an address cannot become a command.
// The opener sees only the environment it needs (never the game's keys), and is reaped when it exits.
class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(std::string_view address, std::string& failure) override;

private:
    std::string program_;
};

// The entries of `environment` an opener may see: PATH, HOME, the display and session bus, locale
// and XDG variables, BROWSER.
std::vector<std::string> OpenerEnvironment(const char* const* environment);

// Whether an address may be opened: its scheme and characters.
enum class AddressKind { Refused, Web, Market };
AddressKind ClassifyAddress(std::string_view address);
