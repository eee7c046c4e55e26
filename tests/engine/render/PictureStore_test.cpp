// Where the picture lives is chosen once from what is asked and what the context and window can do.
#include <gtest/gtest.h>

#include "engine/render/PictureStore.h"

using namespace engine;

namespace {

// The loop asks promiseOf for each enumerator it lists and checks that the row handed back names
// that same enumerator. If a row were moved, or an enumerator added in the middle of the enum
// alone, a store would be described by another store's promise.
TEST(PictureStore, TheTableHasARowForEachStoreInOrder)
{
    for (PictureStore store : {PictureStore::OwnTarget, PictureStore::WindowBackBuffer, PictureStore::None})
        EXPECT_EQ(promiseOf(store).store, store);
}

TEST(PictureStore, ChoiceFollowsWhatIsAskedAndWhatCanBeHad)
{
    // Fields left out of these initialisers keep the defaults of PictureAbilities, so each
    // constant spells out just what sets it apart. All five allow 8 samples, which means a result
    // of 0 or 4 below comes from the choice and not from a shortage.
    const PictureAbilities gpuWindow{.maxSamples = 8};
    const PictureAbilities softwareWindow{.software = true, .maxSamples = 8};
    const PictureAbilities softwareKeepingWindow{.software = true, .windowKeepsPicture = true, .maxSamples = 8};
    const PictureAbilities softwareOffscreen{.software = true, .offscreen = true, .maxSamples = 8};
    const PictureAbilities gpuOffscreen{.offscreen = true, .maxSamples = 8};
    struct Case {
        const char* what;
        PictureOptions asked;
        PictureAbilities can;
        PictureStore store;
        int samples;
    };
    // An empty `{}` asks for the defaults, which give 4 samples in a GPU's window and 0 offscreen.
    // A request is capped by maxSamples, so 16 against 8 gives 8, and a request for 1 gives 0
    // while the store stays an own target.
    const Case cases[] = {
        {"a GPU's window: its own target, smoothed", {}, gpuWindow, PictureStore::OwnTarget, 4},
        {"a GPU offscreen: its own target, unsmoothed", {}, gpuOffscreen, PictureStore::OwnTarget, 0},
        {"a software window that keeps its picture", {}, softwareKeepingWindow, PictureStore::WindowBackBuffer, 0},
        {"a software window that cannot", {}, softwareWindow, PictureStore::None, 0},
        {"software offscreen", {}, softwareOffscreen, PictureStore::None, 0},
        {"an own target asked for on software",
         {.store = PictureStore::OwnTarget},
         softwareOffscreen,
         PictureStore::OwnTarget,
         0},
        {"none asked for on a GPU, unsmoothed",
         {.multisample = 0, .store = PictureStore::None},
         gpuWindow,
         PictureStore::None,
         0},
        {"samples make an own target whatever is asked",
         {.multisample = 4, .store = PictureStore::None},
         softwareKeepingWindow,
         PictureStore::OwnTarget,
         4},
        {"no more samples than the context has", {.multisample = 16}, gpuWindow, PictureStore::OwnTarget, 8},
        {"one sample is none", {.multisample = 1}, gpuWindow, PictureStore::OwnTarget, 0},
        {"samples turned off in a software window",
         {.multisample = 0},
         softwareKeepingWindow,
         PictureStore::WindowBackBuffer,
         0},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<PictureChoice> got = choosePicture(c.asked, c.can, error);
        // A fatal check, because the lines after it dereference the optional. It prints the reason
        // that choosePicture left in `error`.
        ASSERT_TRUE(got) << c.what << ": " << error;
        EXPECT_EQ(got->store, c.store) << c.what;
        EXPECT_EQ(got->samples, c.samples) << c.what;
    }
}

TEST(PictureStore, TheWindowsBackBufferCannotBeHadWhereTheWindowDoesNotKeepIt)
{
    std::string error;
    // The first set of abilities is a software window that does not keep its picture, the second
    // is offscreen without software. Both must be refused although the back buffer is asked for by
    // name: the request is not quietly swapped for another store.
    for (PictureAbilities can : {PictureAbilities{.software = true}, PictureAbilities{.offscreen = true}})
        EXPECT_FALSE(choosePicture({.store = PictureStore::WindowBackBuffer}, can, error));
    EXPECT_NE(error.find("does not keep its picture"), std::string::npos) << error;
}

} // namespace
