/*
 * Loads built-in assets from loose files under a root folder. A load runs locate to pick the file,
 * readFileBytes to fetch it and AssetDecoders to decode it, and a template then gets its bases
 * expanded through the same steps. The root is passed down as an argument, so only the public
 * entry points consult the application's data path. Failures travel back as Result errors.
 */
#include "engine/assets/Resources.h"

#include <fstream>

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/AssetName.h"
#include "engine/assets/detail/TemplateIncludes.h"
#include "engine/core/Application.h"

namespace engine {

Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file)
{
    std::error_code ec;
    // Checked before opening, since opening a FIFO for reading could block and a directory has no
    // content to read.
    if (!std::filesystem::is_regular_file(file, ec))
        return Error{file.string() + ": no such file"};
    std::ifstream in(file, std::ios::binary);
    auto size = std::filesystem::file_size(file, ec);
    if (!in || ec)
        return Error{file.string() + ": cannot be read"};
    std::vector<std::uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    // The size was taken before the read, so a file that shrinks in between is reported as an
    // error and not returned with zeros at its end.
    if (std::uint64_t(in.gcount()) != size)
        return Error{file.string() + ": cannot be read to the end"};
    return bytes;
}

std::filesystem::path Resources::root()
{
    return Application::dataPath() / kFolder;
}

// The path is checked before it is joined to the root, which keeps the lookup inside the store.
Result<std::filesystem::path> Resources::locate(const std::filesystem::path& root, std::string_view path,
                                                std::string_view type)
{
    std::string where = "built-in asset \"" + std::string(path) + "\" (" + std::string(type) + ")";
    if (std::string bad = checkAssetName(path); !bad.empty())
        return Error{where + ": " + bad};
    std::filesystem::path base = root / std::filesystem::path(std::string(path));
    std::filesystem::path fallback;
    std::error_code ec;
    for (std::string_view ext : resourceExtensions()) {
        std::filesystem::path candidate = base;
        // Appended, not replaced: with replace_extension a path such as "Level.1" would lose its
        // ".1".
        candidate += ext;
        if (!std::filesystem::is_regular_file(candidate, ec))
            continue;
        // An exact match of the stored type ends the search at once, even if an earlier extension
        // has already supplied a fallback.
        if (storedTypeForExtension(ext) == type)
            return candidate;
        // Only the first existing file is kept, so the order of resourceExtensions() decides which
        // one serves a type that no file is stored as.
        if (fallback.empty())
            fallback = candidate;
    }
    if (fallback.empty())
        return Error{where + ": not in the store (no file " + (std::filesystem::path(kFolder) / path).string() +
                     ".* in " + root.parent_path().string() + ")"};
    return fallback;
}

namespace {

// The asset as its file holds it, bases not yet copied in.
Result<Asset> decodeFrom(const std::filesystem::path& root, std::string_view path, const AssetType& type)
{
    Result<std::filesystem::path> file = Resources::locate(root, path, type.name);
    if (!file)
        return Error{file.error()};
    Result<std::vector<std::uint8_t>> bytes = readFileBytes(file.value());
    if (!bytes)
        return Error{"built-in asset \"" + std::string(path) + "\": " + bytes.error()};
    return AssetDecoders::decode(type.name, std::string(path), bytes.value());
}

} // namespace

Result<Asset> Resources::loadFrom(const std::filesystem::path& root, std::string_view path, const AssetType& type)
{
    Result<Asset> decoded = decodeFrom(root, path, type);
    std::shared_ptr<Template> templ = decoded ? decoded.value().as<Template>() : nullptr;
    // A failed read and an asset that is not a template leave here unchanged; only templates go on
    // to the expansion.
    if (!templ)
        return decoded;
    // Bases come from the same store, so a template read on the worker stays on it; they are read
    // as written, and the expansion walks into them itself (it notices a base built on itself).
    Result<Template> expanded = expandTemplateIncludes(*templ, [&root](std::string_view base) -> Result<Template> {
        // Uses decodeFrom and not loadFrom, which would expand each base on its own and recurse
        // without end on a base that includes itself.
        Result<Asset> read = decodeFrom(root, base, AssetType::of<Template>());
        if (!read)
            return Error{read.error()};
        return *read.value().as<Template>();
    });
    if (!expanded)
        return Error{expanded.error()};
    // The expanded template is a new object, and the decoded one is released with `decoded`.
    return Asset::of(std::make_shared<Template>(std::move(expanded.value())));
}

Result<Asset> Resources::load(std::string_view path, const AssetType& type)
{
    // Reads and decodes on the calling thread, returning when the asset is complete.
    return loadFrom(root(), path, type);
}

std::shared_ptr<AsyncJob<Asset>> Resources::loadAsync(std::string path, AssetType type)
{
    // The root is taken now, on the main thread: the worker must not read process-wide settings.
    return runAsync<Asset>("the asset worker", [root = root(), path = std::move(path), type = std::move(type)] {
        // Calls loadFrom with the captured root, because load would ask for the root again from
        // within the job.
        return loadFrom(root, path, type);
    });
}

} // namespace engine
