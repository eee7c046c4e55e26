// Fetches text, bytes, textures or whole asset packages by address. This build reads local files
// only: plain paths and "file:" addresses. Any other address fails through the failure callback, as a
// failed request would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Package.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "game/Framework/Singleton/SingletonAutoMono.h"

/// What a fetch of T hands over: the text or the bytes themselves, else a shared object.
template <typename T> struct UWQContent {
    using type = std::shared_ptr<T>;
};
template <> struct UWQContent<std::string> {
    using type = std::string;
};
template <> struct UWQContent<std::vector<std::uint8_t>> {
    using type = std::vector<std::uint8_t>;
};
template <typename T> using UWQContent_t = typename UWQContent<T>::type;

class UWQResMgr : public SingletonAutoMono<UWQResMgr> {
public:
    /// Also the name of its scene object.
    static constexpr std::string_view kTypeName = "UWQResMgr";
    using UnityAction = engine::Delegate<>;

    /// Fetches `path` as T (std::string, std::vector<std::uint8_t>, engine::Texture or engine::AssetPackage)
    /// and, in a later frame, calls `callBack` with it or `failCallBack` (either may be empty). For any
    /// other T, `failCallBack` runs at once and nothing is fetched.
    template <typename T>
    void LoadRes(const std::string& path, engine::Delegate<UWQContent_t<T>> callBack, UnityAction failCallBack = {})
    {
        StartCoroutine(ReallyLoadRes(
            path, KindOf<T>(),
            [callBack = std::move(callBack)](Fetched& fetched) {
                if (callBack)
                    callBack(Take<T>(fetched));
            },
            std::move(failCallBack)));
    }

    /// The local file an address names: a plain path, or a "file:" URL (no host, or "localhost";
    /// percent escapes decoded). Nothing for any other address.
    static std::optional<std::filesystem::path> LocalFile(std::string_view address);

    void awake() override;

private:
    enum class Kind { Unsupported, Bytes, Texture, Package };
    struct Fetched {
        std::vector<std::uint8_t> bytes;
        engine::Asset texture;
        std::shared_ptr<engine::AssetPackage> package;
    };

    template <typename T> static Kind KindOf()
    {
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<std::uint8_t>>)
            return Kind::Bytes;
        else if constexpr (std::is_same_v<T, engine::AssetPackage>)
            return Kind::Package;
        else if constexpr (engine::DeclaresTypeName<T>)
            return T::kTypeName == engine::Texture::kTypeName ? Kind::Texture : Kind::Unsupported;
        else
            return Kind::Unsupported;
    }

    template <typename T> static UWQContent_t<T> Take(Fetched& fetched)
    {
        if constexpr (std::is_same_v<T, std::string>)
            return std::string(fetched.bytes.begin(), fetched.bytes.end());
        else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
            return std::move(fetched.bytes);
        else if constexpr (std::is_same_v<T, engine::AssetPackage>)
            return fetched.package;
        else
            return fetched.texture.template as<T>();
    }

    engine::Routine ReallyLoadRes(std::string path, Kind kind, std::function<void(Fetched&)> callBack,
                                  UnityAction failCallBack);
};
