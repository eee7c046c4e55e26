/*
 * Builds an output folder from source trees by copying, mirroring and packing files. `run` drives
 * it in a fixed order: top-level tables, scenes, the built-in store, each package, and last the
 * main package, whose manifest needs the dependency map completed along the way. Source files are
 * read whole, and all output goes through `writeIfDifferent`, which leaves unchanged files alone.
 * Errors travel as strings, an empty one meaning success; the first non-empty one ends the run,
 * with earlier outputs left on disk.
 */
#include "tools/packer/Packer.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetName.h"
#include "engine/assets/Manifest.h"
#include "engine/assets/Package.h"
#include "engine/assets/Resources.h"

namespace fs = std::filesystem;

namespace packer {
namespace {

// A source file and the key it is known by inside its store.
struct SourceFile {
    fs::path file;
    std::string relative; // with extension, '/' separated
};

// Regular files under each existing source folder, sorted by relative path; a path in two sources is an error.
std::string collect(const std::vector<fs::path>& sources, std::vector<SourceFile>& out)
{
    // Keying by relative path finds clashes between sources and also sorts the result, so the
    // order does not depend on how the file system lists folders. With `a/x.png` in both sources,
    // the second emplace fails and `at` points to the first file.
    std::map<std::string, fs::path> byRelative;
    for (const auto& source : sources) {
        std::error_code ec;
        if (!fs::is_directory(source, ec))
            continue;
        for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            // The dot test looks at the file's own name only: `ui/.cache` is skipped,
            // `.cache/ui.png` is kept.
            if (!it->is_regular_file() || it->path().filename().string().starts_with("."))
                continue;
            std::string relative = it->path().lexically_relative(source).generic_string();
            auto [at, added] = byRelative.emplace(relative, it->path());
            if (!added)
                return relative + " is in two sources: " + at->second.string() + " and " + it->path().string();
        }
        // A failed increment also ends the loop, so this check tells a broken walk from a finished
        // one.
        if (ec)
            return source.string() + ": " + ec.message();
    }
    for (auto& [relative, file] : byRelative)
        out.push_back({file, relative});
    return {};
}

// Drops only the last extension and keeps the folder: `ui/icon.big.png` becomes `ui/icon.big`.
std::string withoutExtension(const std::string& relative)
{
    fs::path p(relative);
    return (p.parent_path() / p.stem()).generic_string();
}

std::string readAll(const fs::path& file, std::vector<std::uint8_t>& out)
{
    auto bytes = engine::readFileBytes(file);
    if (!bytes)
        return bytes.error();
    out = std::move(bytes.value());
    return {};
}

// Mirrors `files` into `dest` (relative paths kept) and deletes what else is there.
std::string mirror(const std::vector<SourceFile>& files, const fs::path& dest, Report& report)
{
    // Holds full target paths, built from `dest` just as the walk below builds its own, so the two
    // compare equal.
    std::set<fs::path> keep;
    for (const auto& f : files) {
        std::vector<std::uint8_t> bytes;
        if (std::string err = readAll(f.file, bytes); !err.empty())
            return err;
        fs::path target = dest / f.relative;
        keep.insert(target);
        std::string err;
        if (writeIfDifferent(target, bytes, err))
            report.written.push_back(target);
        if (!err.empty())
            return err;
    }
    // Reached only once every source file is in place, so a failed read or write deletes nothing.
    // `dest` can be missing when `files` is empty, since no write has created it.
    std::error_code ec;
    if (!fs::is_directory(dest, ec))
        return {};
    // Removal waits until the walk is over, because deleting entries under a running directory
    // iterator may or may not show in what it yields next.
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(dest, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_directory() && !keep.contains(it->path()))
            stale.push_back(it->path());
    for (const auto& s : stale)
        fs::remove(s, ec);
    return {};
}

// The file is optional: without it `direct` stays untouched and the result is success.
std::string readDependencies(const fs::path& file, std::map<std::string, std::vector<std::string>>& direct)
{
    std::error_code ec;
    if (!fs::exists(file, ec))
        return {};
    std::vector<std::uint8_t> bytes;
    if (std::string err = readAll(file, bytes); !err.empty())
        return err;
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, so it
    // ends in the same message as a non-object.
    auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return file.string() + ": expected an object {\"package\": [\"dependency\", ...]}";
    // An empty list adds no entry to `direct` here; `run` later gives each package without one an
    // empty list.
    for (const auto& [name, deps] : json.items()) {
        if (!deps.is_array())
            return file.string() + ": " + name + ": expected a list of package names";
        for (const auto& d : deps) {
            if (!d.is_string())
                return file.string() + ": " + name + ": expected a list of package names";
            direct[name].push_back(d.get<std::string>());
        }
    }
    return {};
}

} // namespace

// False means either unchanged or failed, so callers must look at `error` as well. It is set only
// on failure and not cleared on entry, so pass in an empty string.
bool writeIfDifferent(const fs::path& file, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (auto existing = engine::readFileBytes(file); existing && existing.value() == bytes)
        return false;
    std::error_code ec;
    // The result is not checked here: if the folder is missing, opening the temporary file fails
    // and is reported below.
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    {
        // The bytes go to a sibling file first, so a failed write leaves the old output intact.
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            error = temp.string() + ": cannot be written";
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Assets are added in the sorted order from `collect`, which keeps the input to the writer the
// same from run to run. With no source files the package is still built, just without assets.
std::string buildPackage(const std::vector<fs::path>& sources, std::vector<std::uint8_t>& out)
{
    std::vector<SourceFile> files;
    if (std::string err = collect(sources, files); !err.empty())
        return err;
    engine::PackageWriter writer;
    for (const auto& f : files) {
        std::vector<std::uint8_t> bytes;
        if (std::string err = readAll(f.file, bytes); !err.empty())
            return err;
        std::string type(engine::storedTypeForExtension(fs::path(f.relative).extension().string()));
        if (std::string err = writer.add(withoutExtension(f.relative), type, std::move(bytes)); !err.empty())
            return f.file.string() + ": " + err;
    }
    out = writer.build();
    return {};
}

std::string buildMainPackage(const std::map<std::string, std::vector<std::string>>& direct,
                             std::vector<std::uint8_t>& out)
{
    auto manifest = engine::PackageManifest::fromDirect(direct);
    if (!manifest)
        return manifest.error();
    std::string text = manifest->toJson();
    engine::PackageWriter writer;
    writer.add(std::string(engine::PackageManifest::kAssetName), engine::assetTypeName<engine::PackageManifest>(),
               std::vector<std::uint8_t>(text.begin(), text.end()));
    out = writer.build();
    return {};
}

Report run(const Options& o)
{
    Report report;
    // Returns a copy of the report, so the files written before the error stay listed in it.
    auto fail = [&](std::string error) {
        report.error = std::move(error);
        return report;
    };

    // Tables: the JSON files at the top of the assets folder.
    std::error_code ec;
    // Unlike in `mirror`, nothing is deleted here: a table whose source is gone stays in the
    // output. A missing assets folder yields no entries and is reported after the loop.
    for (const auto& entry : fs::directory_iterator(o.assets, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        std::vector<std::uint8_t> bytes;
        if (std::string err = readAll(entry.path(), bytes); !err.empty())
            return fail(err);
        std::string err;
        if (writeIfDifferent(o.out / entry.path().filename(), bytes, err))
            report.written.push_back(o.out / entry.path().filename());
        if (!err.empty())
            return fail(err);
    }
    if (ec)
        return fail(o.assets.string() + ": " + ec.message());

    // A missing Scenes folder is no error: the list is then empty and `mirror` clears the files
    // from the output folder.
    std::vector<SourceFile> scenes;
    if (std::string err = collect({o.assets / "Scenes"}, scenes); !err.empty())
        return fail(err);
    if (std::string err = mirror(scenes, o.out / "Scenes", report); !err.empty())
        return fail(err);

    // The built-in store: every file's key (path without extension) must be a valid name, and one key
    // may not have two files of the same stored type.
    std::vector<SourceFile> resources;
    if (std::string err =
            collect({o.assets / engine::Resources::kFolder, o.generated / engine::Resources::kFolder}, resources);
        !err.empty())
        return fail(err);
    // `collect` rejects only equal relative paths. This set also catches `ui/icon.a` beside
    // `ui/icon.b` when both extensions map to one stored type. It keeps the type as a view, which
    // must outlive the temporary extension string.
    std::set<std::pair<std::string, std::string_view>> keys;
    for (const auto& r : resources) {
        std::string key = withoutExtension(r.relative);
        if (std::string bad = engine::checkAssetName(key); !bad.empty())
            return fail(r.file.string() + ": " + bad);
        auto type = engine::storedTypeForExtension(fs::path(r.relative).extension().string());
        if (!keys.emplace(key, type).second)
            return fail(r.file.string() + ": another file already holds \"" + key + "\" as " + std::string(type));
    }
    // The whole list is checked before this call, so a rejected name leaves the store's output as
    // it was.
    if (std::string err = mirror(resources, o.out / engine::Resources::kFolder, report); !err.empty())
        return fail(err);

    // Packages: every folder under either Packages source, plus the ones asked for.
    std::set<std::string> names(o.packages.begin(), o.packages.end());
    for (const auto& root : {o.assets / "Packages", o.generated / "Packages"})
        if (fs::is_directory(root, ec))
            for (const auto& entry : fs::directory_iterator(root, ec))
                if (entry.is_directory())
                    names.insert(entry.path().filename().string());
    std::map<std::string, std::vector<std::string>> direct;
    if (std::string err = readDependencies(o.assets / "Packages" / "dependencies.json", direct); !err.empty())
        return fail(err);
    // Only the packages that have dependencies are checked here; the names they depend on go
    // unchecked into `PackageManifest::fromDirect`.
    for (const auto& [name, deps] : direct)
        if (!names.contains(name))
            return fail("dependencies.json names \"" + name + "\", which has no package folder");
    for (const auto& name : names) {
        if (std::string bad = engine::checkAssetName(name); !bad.empty())
            return fail("package " + bad);
        // Both would be written to the same path, and the main package, coming last, would replace
        // this one.
        if (name == kMainPackage)
            return fail("a package may not be called \"" + name + "\": that is the main package");
        // Gives the manifest an entry for every package without touching lists already read: with
        // packages a and b and `{"a": ["b"]}`, the map ends as a: [b], b: [].
        direct.try_emplace(name);
        std::vector<std::uint8_t> bytes;
        if (std::string err = buildPackage({o.assets / "Packages" / name, o.generated / "Packages" / name}, bytes);
            !err.empty())
            return fail("package \"" + name + "\": " + err);
        std::string err;
        if (writeIfDifferent(o.out / name, bytes, err))
            report.written.push_back(o.out / name);
        if (!err.empty())
            return fail(err);
    }
    // Must follow the loop, which completes `direct`. A failure in any package therefore leaves
    // the previous main package in place.
    std::vector<std::uint8_t> mainBytes;
    if (std::string err = buildMainPackage(direct, mainBytes); !err.empty())
        return fail(err);
    std::string err;
    if (writeIfDifferent(o.out / kMainPackage, mainBytes, err))
        report.written.push_back(o.out / kMainPackage);
    if (!err.empty())
        return fail(err);
    return report;
}

} // namespace packer
