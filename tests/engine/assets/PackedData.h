// Temporary application data made by the packer from small source folders written by the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Framework/Json/TempDataFolders.h"
#include "tools/packer/Packer.h"

namespace testsupport {

class PackedData : public TempDataFolders {
public:
    std::filesystem::path sources() const { return root() / "assets"; }
    std::filesystem::path generated() const { return root() / "generated"; }

    /// Writes `text` to `relative` under the source assets folder, or the generated one.
    void source(const std::string& relative, const std::string& text) const { put(sources() / relative, text); }
    void generatedSource(const std::string& relative, const std::string& text) const { put(generated() / relative, text); }

    /// Runs the packer into the application data folder; returns its error ("" on success).
    std::string pack(std::vector<std::string> packages = {"ui", "music", "sound"}) const
    {
        std::filesystem::create_directories(sources());
        return packer::run({sources(), generated(), app(), std::move(packages)}).error;
    }

private:
    static void put(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, text);
    }
};

} // namespace testsupport
