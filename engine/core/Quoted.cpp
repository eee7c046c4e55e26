#include "engine/core/Quoted.h"

#include <cstdio>

namespace engine {
namespace {

// The first bytes of `text` (at most `maxBytes`, whole characters) with control bytes escaped.
std::string head(std::string_view text, std::size_t maxBytes)
{
    std::size_t keep = text.size();
    if (keep > maxBytes) {
        keep = maxBytes;
        // Back up over UTF-8 continuation bytes so no character is split.
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
            --keep;
    }
    std::string out;
    for (char c : text.substr(0, keep)) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string sizeNote(std::string_view text)
{
    return " (" + std::to_string(text.size()) + " bytes)";
}

} // namespace

std::string inQuotes(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return "\"" + head(text, maxBytes) + "\"";
    return "\"" + head(text, maxBytes) + "…\"" + sizeNote(text);
}

std::string shortened(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return head(text, maxBytes);
    return head(text, maxBytes) + "…" + sizeNote(text);
}

} // namespace engine
