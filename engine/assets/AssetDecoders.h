// Decoders by asset type: bytes → a decoded asset. The stores know nothing of the modules that own
// the types (audio, render); those register their decoders here at start-up, before loads run.
// "Template" and "TextAsset" (and the package manifest) are registered from the start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/core/Result.h"

namespace engine {

class AssetDecoders {
public:
    /// Decodes the bytes of the asset named `name` (used in its messages) to an object of the type.
    using Decoder =
        std::function<Result<std::shared_ptr<void>>(const std::string& name, std::span<const std::uint8_t>)>;

    /// Registers, or replaces, the decoder of `typeName`. Decoders run on the asset worker thread too,
    /// so they must not touch the scene.
    static void add(const std::string& typeName, Decoder decoder);
    /// Registers a decoder returning `Result<std::shared_ptr<T>>` (or of `const T`) for T's declared name.
    template <typename T, typename F> static void add(F decode)
    {
        add(assetTypeName<T>(),
            [decode = std::move(decode)](const std::string& name,
                                         std::span<const std::uint8_t> bytes) -> Result<std::shared_ptr<void>> {
                auto decoded = decode(name, bytes);
                if (!decoded)
                    return Error{decoded.error()};
                return std::shared_ptr<void>(std::const_pointer_cast<std::remove_cv_t<T>>(decoded.value()));
            });
    }
    static bool has(std::string_view typeName);
    /// Decodes `bytes` as `typeName`; an error names the asset and the reason.
    static Result<Asset> decode(const std::string& typeName, const std::string& name,
                                std::span<const std::uint8_t> bytes);
};

} // namespace engine
