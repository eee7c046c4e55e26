// The docs list the script commands from the runner's table, so a command added, renamed or removed
// shows as a failure here until the docs say the same.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/automation/ScriptCommand.h"

namespace {

std::string readSource(const char* file)
{
    std::ifstream in(std::string(GROVE_SOURCE_DIR) + "/" + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between the two marker lines of `doc`, or "" without them.
std::string between(const std::string& doc, const std::string& begin, const std::string& end)
{
    std::size_t a = doc.find(begin);
    std::size_t b = a == std::string::npos ? a : doc.find(end, a);
    return b == std::string::npos ? "" : doc.substr(a + begin.size(), b - a - begin.size());
}

TEST(ScriptDocs, ContributingListsEveryCommandOfTheTable)
{
    std::string listed = between(readSource("CONTRIBUTING.md"), "<!-- script commands -->\n", "<!-- end -->");
    EXPECT_EQ(listed, engine::scriptCommandsMarkdown()) << "paste this list between the markers:\n"
                                                        << engine::scriptCommandsMarkdown();
}

TEST(ScriptDocs, TheReadmeNamesEveryCommandOfTheTable)
{
    std::string readme = readSource("README.md");
    EXPECT_NE(readme.find(engine::scriptCommandsSummary()), std::string::npos)
        << "the --script row should hold: " << engine::scriptCommandsSummary();
}

} // namespace
