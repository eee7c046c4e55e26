// Asset reads from the built application data: the "ui" package index and one panel template.
#include <benchmark/benchmark.h>

#include "engine/assets/Package.h"
#include "engine/core/Template.h"

namespace {

const std::filesystem::path kData = GROVE_APP_DATA_DIR;

// Opening reads the header and index only.
void BM_OpenUiPackageIndex(benchmark::State& state)
{
    for (auto _ : state) {
        auto package = engine::AssetPackage::open(kData / "ui", "ui");
        if (!package) {
            state.SkipWithError(package.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(package.value());
    }
}
BENCHMARK(BM_OpenUiPackageIndex)->Unit(benchmark::kMicrosecond);

// The cost of a panel's first request: index, then the template read, checked and parsed.
void BM_OpenUiAndLoadPanel(benchmark::State& state)
{
    for (auto _ : state) {
        auto package = engine::AssetPackage::open(kData / "ui", "ui");
        if (!package) {
            state.SkipWithError(package.error().c_str());
            return;
        }
        auto panel = package.value()->loadAsset("SamplePanel", engine::assetTypeName<engine::Template>());
        if (!panel) {
            state.SkipWithError(panel.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(panel.value());
    }
}
BENCHMARK(BM_OpenUiAndLoadPanel)->Unit(benchmark::kMicrosecond);

} // namespace
