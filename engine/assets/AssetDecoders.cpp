/*
 * Keeps one process-wide table from type name to decoder and runs the matching decoder on raw
 * bytes. The table starts with the built-in types, and add() extends or overrides it. decode()
 * looks up the decoder under the lock, runs it unlocked, and tags the object with the type name so
 * that it can be cast back later.
 */
#include "engine/assets/AssetDecoders.h"

#include <mutex>
#include <unordered_map>

#include "engine/assets/Manifest.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, AssetDecoders::Decoder> decoders;
};

Registry& registry()
{
    // Never destroyed: a worker-thread read may still decode while the process exits.
    static Registry* r = [] {
        auto* made = new Registry;
        // Keys come from assetTypeName, the same name Asset::as compares, so a decoded object is
        // found again as its own type.
        made->decoders[assetTypeName<Template>()] =
            [](const std::string& name, std::span<const std::uint8_t> bytes) -> Result<std::shared_ptr<void>> {
            Result<Template> parsed =
                Template::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
            if (!parsed)
                return Error{parsed.error()};
            return std::shared_ptr<void>(std::make_shared<Template>(std::move(parsed.value())));
        };
        // The bytes are copied into the asset, so it does not depend on the caller's buffer. No
        // content is rejected here.
        made->decoders[assetTypeName<TextAsset>()] =
            [](const std::string& name, std::span<const std::uint8_t> bytes) -> Result<std::shared_ptr<void>> {
            return std::shared_ptr<void>(std::make_shared<TextAsset>(
                name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        };
        made->decoders[assetTypeName<PackageManifest>()] =
            [](const std::string& name, std::span<const std::uint8_t> bytes) -> Result<std::shared_ptr<void>> {
            Result<PackageManifest> parsed = PackageManifest::parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
            if (!parsed)
                return Error{parsed.error()};
            return std::shared_ptr<void>(std::make_shared<PackageManifest>(std::move(parsed.value())));
        };
        return made;
    }();
    return *r;
}

} // namespace

void AssetDecoders::add(const std::string& typeName, Decoder decoder)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Assignment replaces an existing entry; a decode that has already copied the old decoder
    // finishes with it.
    r.decoders[typeName] = std::move(decoder);
}

bool AssetDecoders::has(std::string_view typeName)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.decoders.contains(std::string(typeName));
}

Result<Asset> AssetDecoders::decode(const std::string& typeName, const std::string& name,
                                    std::span<const std::uint8_t> bytes)
{
    Decoder decoder;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.decoders.find(typeName);
        if (it == r.decoders.end())
            return Error{name + ": no decoder is registered for assets of type " + typeName};
        // A copy is taken because another thread may replace the entry once the lock is released.
        // Several threads can therefore run the same decoder at once, and any state it shares
        // needs its own protection.
        decoder = it->second;
    }
    // Decoded outside the lock: an audio file can take milliseconds.
    Result<std::shared_ptr<void>> decoded = decoder(name, bytes);
    if (!decoded)
        return Error{decoded.error()};
    // A null object would make an Asset that has a type name yet counts as empty, so it is
    // reported as an error instead of a success.
    if (!decoded.value())
        return Error{name + ": the " + typeName + " decoder returned nothing"};
    return Asset(typeName, std::move(decoded.value()));
}

} // namespace engine
