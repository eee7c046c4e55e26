#include "tools/assetgen/Generator.h"

#include <fstream>
#include <future>
#include <iterator>
#include <span>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "tools/assetgen/AppIcon.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/Png.h"
#include "tools/assetgen/SoundEffects.h"
#include "tools/assetgen/UiSprites.h"
#include "tools/assetgen/Wav.h"

namespace assetgen {
namespace {

bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    GROVE_CHECK_OR_RETURN(out, false, "assetgen: could not write ", path.string());
    return true;
}

// A finished file, made on any thread and written on the calling one so that all logging stays there.
struct OutputFile {
    std::filesystem::path path; // relative to the output folder
    std::vector<std::uint8_t> bytes;
};
using Files = std::vector<OutputFile>;

OutputFile textFile(std::filesystem::path path, std::string_view text)
{
    return {std::move(path), {text.begin(), text.end()}};
}

Files soundFiles()
{
    Files files;
    for (const NamedSound& s : makeSoundEffects())
        files.push_back({std::filesystem::path("Packages/sound") / (s.name + ".wav"), encodeWav(s.sound)});
    return files;
}

Files musicFiles()
{
    return {{"Packages/music/LOOP_Afternoon Break.wav", encodeWav(makeMusicLoop())}};
}

Files imageFiles(const std::vector<std::string>& roleIcons)
{
    Atlas atlas = makeIconAtlas(roleIcons);
    Files files;
    files.push_back({"Resources/SpriteAtlas/Icon_ItemIcons.png", encodePng(atlas.image)});
    files.push_back(textFile("Resources/SpriteAtlas/Icon_ItemIcons.json", atlasJson(atlas, "Icon_ItemIcons.png")));
    std::vector<UiSprite> sprites = makeUiSprites();
    std::filesystem::path spriteDir = "Resources/UI/Sprites";
    for (const UiSprite& s : sprites)
        files.push_back({spriteDir / (s.name + ".png"), encodePng(s.image)});
    files.push_back(textFile(spriteDir / "Sprites.json", uiSpritesJson(sprites)));
    // The window's own icon, which the window system shows in its title bar and task switcher.
    files.push_back({"Resources/UI/WindowIcon.png", encodePng(drawAppIcon(kWindowIconSize))});
    // For the desktop's menus, in the icon theme's layout; not part of the application data.
    for (int size : kAppIconSizes) {
        std::string edge = std::to_string(size);
        files.push_back({std::filesystem::path("Icons/hicolor") / (edge + "x" + edge) / "apps/grove.png",
                         encodePng(drawAppIcon(size))});
    }
    return files;
}

} // namespace

bool generateAssets(const std::filesystem::path& outDir, const std::filesystem::path& roleTable)
{
    std::optional<std::vector<std::string>> roles = readRoleIcons(roleTable);
    if (!roles)
        return false;
    // The music takes most of the time; the three groups share nothing, so they are made side by side.
    auto music = std::async(std::launch::async, musicFiles);
    // async stores its own copy of the role names, so the thread does not depend on the local
    // variable.
    auto images = std::async(std::launch::async, imageFiles, *roles);
    Files files = soundFiles();
    // get waits for the thread and passes on an exception thrown there. Sounds, then music, then
    // images is a fixed order, whichever finishes first.
    for (auto* part : {&music, &images}) {
        Files made = part->get();
        std::move(made.begin(), made.end(), std::back_inserter(files));
    }
    bool ok = true;
    // writeFile stands before && ok so that it still runs after a failure; one bad path does not
    // hold back the remaining files.
    for (const OutputFile& f : files)
        ok = writeFile(outDir / f.path, f.bytes) && ok;
    return ok;
}

} // namespace assetgen
