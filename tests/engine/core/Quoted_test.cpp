/*
 * Checks how inQuotes and shortened cut text by its byte count without splitting a UTF-8
 * character, add the full byte length after a cut, and write control bytes as \x with two
 * uppercase hex digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Quoted.h"

using engine::inQuotes;
using engine::shortened;

TEST(Quoted, CutsLongTextAtACharacterBoundaryAndShowsControlBytes)
{
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {"btnOk", 120, "\"btnOk\""},
        {"", 120, "\"\""},
        {"abcdef", 6, "\"abcdef\""},
        {"abcdefg", 6, "\"abcdef…\" (7 bytes)"},
        // "专注" is two three-byte characters: a cut inside the second keeps only the first.
        {"专注", 4, "\"专…\" (6 bytes)"},
        {"专注", 3, "\"专…\" (6 bytes)"},
        {"专注", 2, "\"…\" (6 bytes)"},
        {std::string("2\0x", 3), 120, "\"2\\x00x\""},
        {"a\tb\nc\x7f", 120, "\"a\\x09b\\x0Ac\\x7F\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inQuotes(c.text, c.max), c.expected) << c.expected;
    EXPECT_EQ(shortened("abcdefg", 6), "abcdef… (7 bytes)");
    EXPECT_EQ(shortened("a\x01", 6), "a\\x01");
    std::string huge(10 * 1024 * 1024, 'x');
    // The cut keeps kQuotedMaxBytes one-byte characters, so the remaining size is that of the
    // quotes, ellipsis and suffix.
    EXPECT_EQ(inQuotes(huge).size(), engine::kQuotedMaxBytes + std::string("\"…\" (10485760 bytes)").size());
}
