#include "engine/content/ContentJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "engine/validate/JsonCheck.h"

using nlohmann::json;

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The bytes that end the plain run of a string: its closing quote, an escape, a control character
// and anything outside ASCII.
constexpr std::array<bool, 256> kEndsPlainText = [] {
    std::array<bool, 256> ends{};
    for (int c = 0; c < 0x20; ++c) ends[static_cast<std::size_t>(c)] = true;
    for (int c = 0x80; c < 0x100; ++c) ends[static_cast<std::size_t>(c)] = true;
    ends['"'] = ends['\\'] = true;
    return ends;
}();

constexpr std::uint64_t kEightSpaces = 0x2020202020202020ull;

// Recursive descent over text that is plain JSON; any step that is not answers false, and the
// caller hands the whole text to the general parser instead.
class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool Document(json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    // Content files are indented: runs of spaces are passed eight at a time.
    void SkipSpace() {
        for (;;) {
            if (end_ - at_ >= 8) {
                std::uint64_t word;
                std::memcpy(&word, at_, sizeof word);
                if (word == kEightSpaces) {
                    at_ += 8;
                    continue;
                }
            }
            if (at_ == end_ || (*at_ != ' ' && *at_ != '\n' && *at_ != '\r' && *at_ != '\t')) return;
            ++at_;
        }
    }

    // The end of the plain run of a string starting at `at_`, past its opening quote.
    const char* PlainEnd() const {
        const char* scan = at_;
        while (scan != end_ && !kEndsPlainText[static_cast<unsigned char>(*scan)]) ++scan;
        return scan;
    }

    bool Value(json& out, int depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"':
                out = json(json::value_t::string);
                return String(out.get_ref<json::string_t&>());
            case 't': return Literal("true", 4, out, json(true));
            case 'f': return Literal("false", 5, out, json(false));
            case 'n': return Literal("null", 4, out, json(nullptr));
            default: return Number(out);
        }
    }

    bool Literal(const char* word, std::size_t size, json& out, json value) {
        if (static_cast<std::size_t>(end_ - at_) < size || std::memcmp(at_, word, size) != 0) return false;
        at_ += size;
        out = std::move(value);
        return true;
    }

    // Depth counts as JsonCheck::NestingDepth counts it, so deeper text gets its message from there.
    bool Object(json& out, int depth) {
        if (depth > JsonCheck::kMaxDepth) return false;
        ++at_;
        out = json(json::value_t::object);
        json::object_t& members = out.get_ref<json::object_t&>();
        SkipSpace();
        if (at_ != end_ && *at_ == '}') return ++at_, true;
        std::string key;
        for (;;) {
            SkipSpace();
            if (at_ == end_ || *at_ != '"') return false;
            json* slot = nullptr;
            // A plain key is made in its place from the text; keys written in order go in at the end
            // of the tree without searching it. A repeated key keeps its last value, as the general
            // parser does.
            const char* start = at_ + 1;
            ++at_;
            const char* stop = PlainEnd();
            if (stop != end_ && *stop == '"') {
                at_ = stop + 1;
                slot = &members
                            .emplace_hint(members.end(), std::piecewise_construct,
                                          std::forward_as_tuple(start, static_cast<std::size_t>(stop - start)),
                                          std::forward_as_tuple())
                            ->second;
            } else {
                --at_;
                if (!String(key)) return false;
                slot = &members.try_emplace(std::move(key)).first->second;
                key.clear();
            }
            SkipSpace();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            SkipSpace();
            if (!Value(*slot, depth)) return false;
            SkipSpace();
            if (at_ == end_) return false;
            if (*at_ == '}') return ++at_, true;
            if (*at_++ != ',') return false;
        }
    }

    bool Array(json& out, int depth) {
        if (depth > JsonCheck::kMaxDepth) return false;
        ++at_;
        out = json(json::value_t::array);
        json::array_t& items = out.get_ref<json::array_t&>();
        SkipSpace();
        if (at_ != end_ && *at_ == ']') return ++at_, true;
        items.reserve(4);  // vectors and colours, most of the lists in content, in one allocation
        for (;;) {
            SkipSpace();
            if (!Value(items.emplace_back(), depth)) return false;
            SkipSpace();
            if (at_ == end_) return false;
            if (*at_ == ']') return ++at_, true;
            if (*at_++ != ',') return false;
        }
    }

    // ASCII with the one-letter escapes; \u escapes and other bytes are left to the general parser,
    // which checks UTF-8 and surrogate pairs.
    bool String(std::string& out) {
        ++at_;
        const char* start = at_;
        at_ = PlainEnd();
        out.assign(start, at_);
        if (at_ != end_ && *at_ == '"') {
            ++at_;
            return true;
        }
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_++);
            if (c == '"') return true;
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (at_ == end_) return false;
            switch (*at_++) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                default: return false;
            }
        }
        return false;
    }

    // Whole numbers are unsigned unless negative, as the general parser stores them; one that does
    // not fit 64 bits, or a fraction out of a double's range, goes to it.
    bool Number(json& out) {
        const char* start = at_;
        if (at_ != end_ && *at_ == '-') ++at_;
        if (at_ == end_) return false;
        if (*at_ == '0') ++at_;
        else if (*at_ >= '1' && *at_ <= '9')
            while (at_ != end_ && Digit(*at_)) ++at_;
        else return false;
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (at_ == end_ || !Digit(*at_)) return false;
            while (at_ != end_ && Digit(*at_)) ++at_;
            whole = false;
        }
        bool exponent = false;
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !Digit(*at_)) return false;
            while (at_ != end_ && Digit(*at_)) ++at_;
            whole = false;
            exponent = true;
        }
        if (whole && *start == '-') return Read<json::number_integer_t>(start, out);
        if (whole) return Read<json::number_unsigned_t>(start, out);
        if (double value; !exponent && ShortDecimal(start, at_, value)) {
            out = value;
            return true;
        }
        return Read<json::number_float_t>(start, out);
    }

    // A decimal of at most 15 digits and no exponent, such as most positions and colours: its digits
    // as a whole number and the power of ten it is divided by are both exact doubles, so the one
    // division is rounded correctly, to the very double the general conversion gives.
    static bool ShortDecimal(const char* start, const char* stop, double& out) {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = *start == '-';
        std::uint64_t digits = 0;
        int count = 0;
        int decimals = 0;
        bool point = false;
        for (const char* c = start + (negative ? 1 : 0); c != stop; ++c) {
            if (*c == '.') {
                point = true;
                continue;
            }
            if (++count > 15) return false;
            digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
            decimals += point ? 1 : 0;
        }
        const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
        out = negative ? -value : value;
        return true;
    }

    template <class N>
    bool Read(const char* start, json& out) {
        N number{};
        const auto [stop, failure] = std::from_chars(start, at_, number);
        if (failure != std::errc() || stop != at_) return false;
        out = number;
        return true;
    }

    const char* at_;
    const char* end_;
};
}  // namespace

namespace ContentJson {
bool Parse(std::string_view text, json& out, std::string& error) {
    if (text.size() <= JsonCheck::kMaxFileBytes) {
        json document;
        if (Reader(text).Document(document)) {
            out = std::move(document);
            return true;
        }
    }
    return JsonCheck::Parse(text, out, error);
}
}  // namespace ContentJson

bool ContentJson::SameDocument(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other)
            if (it.key() != other.key() || !SameDocument(*it, *other)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameDocument(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
    }
    return a == b;
}
