#include "tools/assetgen/Png.h"

// Kept private to this file: the engine links its own copy of the writer into the same programs.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace assetgen {

std::vector<std::uint8_t> encodePng(const Canvas& canvas)
{
    std::vector<std::uint8_t> rgba = canvas.toRgba8();
    std::vector<std::uint8_t> out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    stbi_write_png_to_func(append, &out, canvas.width(), canvas.height(), 4, rgba.data(), canvas.width() * 4);
    return out;
}

} // namespace assetgen
