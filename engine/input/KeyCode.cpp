/*
 * Translates between key codes and their names, and supplies the list of real keys, all from
 * tables built at compile time out of GROVE_KEY_CODES. Both lookups scan the same table in order,
 * so a key added to that list needs no change here.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

struct KeyEntry {
    KeyCode key;
    std::string_view name;
};

// Expands each list item to a table row, with #name turning the enumerator into its text: Space
// becomes {KeyCode::Space, "Space"}.
#define GROVE_KEY_ENTRY(name, value) KeyEntry{KeyCode::name, #name},
constexpr KeyEntry kEntries[] = {GROVE_KEY_CODES(GROVE_KEY_ENTRY)};
#undef GROVE_KEY_ENTRY

// Copies every entry but the first, which relies on None being the first item of the list.
constexpr auto kAllKeys = [] {
    std::array<KeyCode, std::size(kEntries) - 1> keys{};
    for (std::size_t i = 1; i < std::size(kEntries); ++i)
        keys[i - 1] = kEntries[i].key;
    return keys;
}();

// Checks only the last entry, so it protects the key-indexed tables as long as the list stays in
// ascending order. At present that is 319 < 320.
static_assert(int(kEntries[std::size(kEntries) - 1].key) < kKeyCodeLimit);

// The casts matter because std::tolower has undefined behaviour for negative values, which a plain
// char can hold.
bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// The span refers to a constant with static lifetime, so callers may keep it.
std::span<const KeyCode> allKeyCodes()
{
    return kAllKeys;
}

// The view points at a string literal and stays valid for the whole run.
std::string_view keyCodeName(KeyCode key)
{
    for (const KeyEntry& e : kEntries)
        if (e.key == key)
            return e.name;
    return "None";
}

// The whole name must match: "uparrow" finds UpArrow, but "Up" finds nothing. "none" is a table
// entry too, so it gives KeyCode::None rather than an empty result; callers that want a real key
// must check for both.
std::optional<KeyCode> keyCodeFromName(std::string_view name)
{
    for (const KeyEntry& e : kEntries)
        if (sameIgnoringCase(e.name, name))
            return e.key;
    return std::nullopt;
}

} // namespace engine
