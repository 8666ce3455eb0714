// The content reader against the general parser: for any text both must agree on whether it parses,
// on the message when it does not, and on every value and number kind when it does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/ContentJson.h"
#include "engine/validate/JsonCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json general, content;
    std::string generalError, contentError;
    const bool generalParsed = JsonCheck::Parse(text, general, generalError);
    const bool contentParsed = ContentJson::Parse(text, content, contentError);
    if (generalParsed != contentParsed || generalError != contentError || !ContentJson::SameDocument(general, content))
        __builtin_trap();
    return 0;
}
