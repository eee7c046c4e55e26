// Build step: synthesises the binary assets. Usage: assetgen OUTPUT_DIR ROLE_TABLE
#include <chrono>

#include "engine/core/Log.h"
#include "tools/assetgen/Generator.h"

// The exit code tells the build what happened: 2 for a wrong argument count, 1 when generation
// fails, 0 on success. The time is logged only after success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        engine::Log::error("usage: assetgen OUTPUT_DIR ROLE_TABLE");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    if (!assetgen::generateAssets(argv[1], argv[2]))
        return 1;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    engine::Log::info("assetgen: generated assets in ", argv[1], " in ", took.count(), " s");
    return 0;
}
