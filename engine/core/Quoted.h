// Outside text (a name from a command line, a script line, a file name) made safe for a message: cut
// to a readable length at a character boundary, its size said when cut, control bytes shown as \xNN,
// so a huge or hostile value cannot flood or garble the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kQuotedMaxBytes = 120;

/// `text` in double quotes, cut after at most `maxBytes` bytes: "abc…" (10485760 bytes).
std::string inQuotes(std::string_view text, std::size_t maxBytes = kQuotedMaxBytes);
/// The same without the quotes: abc… (10485760 bytes).
std::string shortened(std::string_view text, std::size_t maxBytes = kQuotedMaxBytes);

} // namespace engine
