/*
 * Turns asset names into parsed clips and controllers that callers share. A request goes through
 * one template, which answers from a cache keyed by name, or else reads the text, parses it and
 * stores the result. The reader and both caches live in a single function-local static, so a
 * change of reader has to empty the caches too. Decoder registration is a separate path: it gives
 * the asset stores the same parse functions for raw bytes and leaves these caches alone.
 */
#include "engine/anim/AnimationLibrary.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct Store {
    AnimationLibrary::Reader reader;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

Store& store()
{
    static Store s;
    return s;
}

Result<std::string> readFromResources(const std::string& name)
{
    // Read as text: the store would otherwise take a .json file for a template.
    Result<Asset> asset = Resources::load(name, AssetType::of<TextAsset>());
    if (!asset)
        return Error{asset.error()};
    return asset->as<TextAsset>()->text();
}

template <typename T, typename Map> std::shared_ptr<const T> load(Map& cache, const std::string& name, const char* kind)
{
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    Store& s = store();
    Result<std::string> text = s.reader ? s.reader(name) : readFromResources(name);
    GROVE_CHECK_OR_RETURN(text, nullptr, "cannot load the ", kind, " \"", name, "\": ", text.error());
    auto parsed = T::parse(text.value(), name);
    GROVE_CHECK_OR_RETURN(parsed, nullptr, parsed.error());
    std::shared_ptr<const T> asset = parsed.value();
    // Reached only after a successful parse: a name that failed is not remembered, so the next
    // request reads it again.
    cache[name] = asset;
    return asset;
}

template <typename T> void addDecoder()
{
    AssetDecoders::add<T>([](const std::string& name, std::span<const std::uint8_t> bytes) {
        // The view carries its own length, so the bytes need no terminating zero.
        return T::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
    });
}

} // namespace

void AnimationLibrary::setReader(Reader reader)
{
    store().reader = std::move(reader);
    clear();
}

AnimationLibrary::Reader AnimationLibrary::folderReader(std::filesystem::path folder)
{
    return [folder = std::move(folder)](const std::string& name) -> Result<std::string> {
        // Slashes in the name become subfolders: "Anim/Knight/Idle" reads Anim/Knight/Idle.json
        // below the folder.
        std::filesystem::path file = folder / (name + ".json");
        // Checked before opening: opening a FIFO to read waits for a writer, forever.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            return Error{"no file " + file.string()};
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return Error{"no file " + file.string()};
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(const std::string& name)
{
    return load<AnimationClip>(store().clips, name, "animation clip");
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(const std::string& name)
{
    return load<AnimatorController>(store().controllers, name, "animator controller");
}

void AnimationLibrary::clear()
{
    // Drops only the library's own references; an animator that holds a clip or controller keeps
    // it alive and goes on using it.
    store().clips.clear();
    store().controllers.clear();
}

void registerAnimDecoders()
{
    addDecoder<AnimationClip>();
    addDecoder<AnimatorController>();
}

} // namespace engine
