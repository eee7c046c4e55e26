/*
 * Checks which folder engine::documentsFolder picks from an environment filled in by hand, so the
 * result does not depend on the machine's own variables or files. A row's label is printed when
 * its path does not match.
 */
#include <gtest/gtest.h>

#include "engine/os/DocumentsFolder.h"

namespace {

TEST(DocumentsFolder, FollowsTheXdgUserDirectories)
{
    struct Case {
        const char* what;
        engine::DocumentsEnvironment env;
        std::string folder;
    };
    // The desktop line and the comment ahead of the documents line must be passed over. The
    // documents path starts with $HOME and holds non-ASCII characters, so it checks both the
    // expansion and that the name comes through unchanged.
    const std::string dirs = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n";
    const Case cases[] = {
        {"the variable first", {.xdgDocumentsDir = "/docs", .home = "/home/ada", .userDirs = dirs}, "/docs"},
        {"a relative variable is ignored", {.xdgDocumentsDir = "docs", .home = "/home/ada"}, "/home/ada/Documents"},
        {"user-dirs.dirs under HOME", {.home = "/home/ada", .userDirs = dirs}, "/home/ada/文档"},
        {"user-dirs.dirs absolute",
         {.home = "/home/ada", .userDirs = "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n"},
         "/srv/docs"},
        {"user-dirs.dirs relative is ignored",
         {.home = "/home/ada", .userDirs = "XDG_DOCUMENTS_DIR=\"docs\"\n"},
         "/home/ada/Documents"},
        {"no HOME for $HOME", {.userDirs = dirs}, ""},
        {"nothing at all", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::documentsFolder(c.env).string(), c.folder) << c.what;
}

} // namespace
