/*
 * Checks an asset name in two passes, first byte by byte for forbidden characters, then segment by
 * segment between slashes, and returns the first problem found as text.
 */
#include "engine/assets/AssetName.h"

namespace engine {

std::string checkAssetName(std::string_view name)
{
    auto quoted = [&] { return "\"" + std::string(name) + "\""; };
    if (name.empty())
        return "the asset name is empty";
    if (name.size() > 255)
        return "the asset name " + quoted() + " is longer than 255 bytes";
    if (name.front() == '/')
        return quoted() + " is an absolute path, not a name in the store";
    for (char c : name) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
        // taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return quoted() + " contains a control character";
        if (c == '\\')
            return quoted() + " contains a backslash; names use '/' between folders";
        // Rules out drive letters and URL schemes ("C:", "file:").
        if (c == ':')
            return quoted() + " contains a colon";
    }
    std::size_t start = 0;
    // `<=` lets a trailing slash yield a last empty segment: "UI/" has size 3, start reaches 3,
    // and the name is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment == "..")
            return quoted() + " climbs out of the store";
        if (segment.empty() || segment == ".")
            return quoted() + " has an empty or \".\" folder";
        start = end + 1;
    }
    return {};
}

} // namespace engine
