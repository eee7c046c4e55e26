#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/GameSetup.h"

namespace {

std::string readSource(const char* relative)
{
    std::ifstream in(std::filesystem::path(GROVE_SOURCE_DIR) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the first node named `name` in a template tree, or "" when there is none.
std::string textOf(const nlohmann::json& node, const std::string& name)
{
    if (node.value("name", std::string()) == name)
        for (const auto& component : node.value("components", nlohmann::json::array()))
            if (component.value("type", std::string()) == "Text")
                return component.value("text", std::string());
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (std::string text = textOf(child, name); !text.empty())
            return text;
    return {};
}

} // namespace

// The window takes its caption from kProductName; the login title and the desktop entry are files
// of their own and must say the same name.
TEST(ProductName, TheLoginTitleAndTheDesktopEntrySayTheGamesName)
{
    auto login = nlohmann::json::parse(readSource("assets/Packages/ui/LoginPanel.json"));
    EXPECT_EQ(textOf(login, "txtTitle"), GameSetup::kProductName);
    // The menu entry's name in every locale, as the window's caption is.
    const std::string entry = readSource("packaging/grove.desktop");
    EXPECT_NE(entry.find(std::string("\nName=") + GameSetup::kProductName + "\n"), std::string::npos);
    EXPECT_EQ(entry.find("\nName["), std::string::npos) << "no other name in another locale";
}
