#include "game/Framework/Json/JsonMapper.h"

#include "engine/core/FieldCodec.h"

namespace JsonMapper {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `text[i]`, advancing `i`; malformed, overlong and surrogate
// sequences give U+FFFD for their first byte only, so the rest is decoded afresh.
char32_t decodeUtf8(std::string_view text, size_t& i)
{
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80             ? 1
                 : (lead & 0xE0) == 0xC0 ? 2
                 : (lead & 0xF0) == 0xE0 ? 3
                 : (lead & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (length == 1) {
        ++i;
        return lead;
    }
    if (length == 0 || i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return code;
}

void writeUnit(std::string& out, unsigned unit)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    char escape[6] = {
        '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
    out.append(escape, sizeof escape);
}

} // namespace

void writeString(std::string& out, std::string_view text)
{
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = decodeUtf8(text, i);
        switch (code) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case 8:
            out += "\\b";
            break;
        case 9:
            out += "\\t";
            break;
        case 10:
            out += "\\n";
            break;
        case 12:
            out += "\\f";
            break;
        case 13:
            out += "\\r";
            break;
        default:
            if (code >= 32 && code <= 126) {
                out += char(code);
            } else if (code > 0xFFFF) {
                code -= 0x10000;
                writeUnit(out, 0xD800 + (code >> 10));
                writeUnit(out, 0xDC00 + (code & 0x3FF));
            } else {
                writeUnit(out, code);
            }
        }
    }
    out += '"';
}

bool parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth)
{
    // The parser itself keeps its nesting on the heap; the limit keeps a hostile file from
    // building a huge tree only to be rejected by the mapper.
    bool tooDeep = false;
    // `depth` counts the containers around an event, so an opening bracket starts level depth + 1.
    auto limitDepth = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth + 1 > maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    // Thrown only from here, where the text is at hand; the caller gets a message, not an exception.
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        out = nullptr;
        return false;
    }
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        out = nullptr;
        return false;
    }
    return true;
}

std::string describe(const nlohmann::json& value)
{
    std::string text = engine::describeJsonType(value);
    if (value.is_number())
        text += " (" + value.dump() + ")";
    return text;
}

void prefixPath(std::string& error, std::string_view piece)
{
    bool nested = error.starts_with('[') || error.starts_with('.');
    error.insert(0, nested ? std::string(piece) : std::string(piece) + ": ");
}

} // namespace JsonMapper
