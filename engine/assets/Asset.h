// Assets as the stores hand them out: decoded objects shared by every holder, tagged with the
// declared name of their type ("Template", "TextAsset", "AudioClip"), which is also the type written in
// package indexes and part of every cache key.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/TypeIdentity.h"

namespace engine {

/// The name an asset type is stored under, declared on the type: `engine::Template` gives "Template".
/// No two types may declare the same name, so an asset whose name matches holds that very type.
template <typename T> const std::string& assetTypeName()
{
    using Plain = std::remove_cv_t<T>;
    static_assert(DeclaresTypeName<Plain>, "an asset type declares the name it is stored under (kTypeName)");
    static const std::string name(typeNameOf<Plain>());
    return name;
}

/// An asset type chosen at run time, for the untyped forms of the loaders.
struct AssetType {
    std::string name;

    template <typename T> static AssetType of() { return {assetTypeName<T>()}; }
    friend bool operator==(const AssetType&, const AssetType&) = default;
};

/// A loaded asset of any type; empty when nothing was loaded.
class Asset {
public:
    Asset() = default;
    Asset(std::string typeName, std::shared_ptr<void> object)
        : m_typeName(std::move(typeName)), m_object(std::move(object))
    {
    }
    /// Wraps a typed asset; loaded assets are never changed by their holders, so constness is dropped.
    template <typename T> static Asset of(std::shared_ptr<T> object)
    {
        if (!object)
            return {};
        return Asset(assetTypeName<T>(), std::const_pointer_cast<std::remove_cv_t<T>>(std::move(object)));
    }

    const std::string& typeName() const { return m_typeName; }
    bool empty() const { return m_object == nullptr; }
    explicit operator bool() const { return !empty(); }
    /// The object as a T; empty when the asset is empty or of another type. The cast is safe because
    /// a declared name belongs to one type only (checked when the name is first used).
    template <typename T> std::shared_ptr<T> as() const
    {
        if (!m_object || m_typeName != assetTypeName<T>())
            return {};
        return std::static_pointer_cast<T>(m_object);
    }

private:
    std::string m_typeName;
    std::shared_ptr<void> m_object;
};

/// A text or raw-bytes asset (tables, notes, any file read as it is).
class TextAsset {
public:
    static constexpr std::string_view kTypeName = "TextAsset";

    TextAsset(std::string name, std::string data) : m_name(std::move(name)), m_data(std::move(data)) {}
    const std::string& name() const { return m_name; }
    const std::string& text() const { return m_data; }
    std::span<const std::uint8_t> bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(m_data.data()), m_data.size()};
    }

private:
    std::string m_name;
    std::string m_data;
};

/// The type a source file is stored as, from its extension (".json" → "Template", ".wav" → "AudioClip");
/// files of other extensions are stored as "TextAsset".
std::string_view storedTypeForExtension(std::string_view extension);

/// The extensions a built-in resource may have, in lookup order.
std::span<const std::string_view> resourceExtensions();

} // namespace engine
