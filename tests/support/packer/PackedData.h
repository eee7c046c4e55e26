// Temporary application data made by the packer from small source folders written by the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDataFolders.h"
#include "tools/packer/Packer.h"

namespace testsupport {

class PackedData : public TempDataFolders {
public:
    std::filesystem::path sources() const { return root() / "assets"; }
    std::filesystem::path generated() const { return root() / "generated"; }

    /// Writes `text` to `relative` under the source assets folder, or the generated one.
    void source(const std::string& relative, const std::string& text) const
    {
        writeFileMakingFolders(sources() / relative, text);
    }
    void generatedSource(const std::string& relative, const std::string& text) const
    {
        writeFileMakingFolders(generated() / relative, text);
    }

    /// Runs the packer into the application data folder; returns its error ("" on success).
    std::string pack(std::vector<std::string> packages = {"ui", "music", "sound"}) const
    {
        std::filesystem::create_directories(sources());
        return packer::run({sources(), generated(), app(), std::move(packages)}).error;
    }
};

} // namespace testsupport
