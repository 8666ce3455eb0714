#pragma once
// Hands a checked address to the desktop, or records it (headless runs and tests).
#include <string>
#include <string_view>
#include <vector>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // `address` has already been checked: http, https or market, no spaces or control characters.
    virtual void Open(std::string_view address) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    void Open(std::string_view address) override { opened.emplace_back(address); }
    std::vector<std::string> opened;
};

// Starts the desktop's opener directly (no shell involved), so an address cannot become a command.
class DesktopUrlOpener final : public UrlOpener {
public:
    void Open(std::string_view address) override;
};

// Whether an address may be opened: its scheme and characters.
enum class AddressKind { Refused, Web, Market };
AddressKind ClassifyAddress(std::string_view address);
