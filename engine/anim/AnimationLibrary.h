// Where clips and controllers come from: asset names ("Anim/Knight/Idle") read as text through a
// reader function, parsed once and shared. The default reader asks the built-in resource store;
// tests and tools may read a plain folder instead. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Result.h"

namespace engine {

class AnimationLibrary {
public:
    /// Reads the text of the asset `name`, or an error naming it.
    using Reader = std::function<Result<std::string>(const std::string& name)>;

    /// Replaces the reader (nullptr: back to the built-in resource store) and forgets what was loaded.
    static void setReader(Reader reader);
    /// A reader of `folder/<name>.json`.
    static Reader folderReader(std::filesystem::path folder);

    /// The clip or controller named `name`, loaded on first request; nullptr (logged) when it cannot be.
    static std::shared_ptr<const AnimationClip> clip(const std::string& name);
    static std::shared_ptr<const AnimatorController> controller(const std::string& name);

    /// Forgets every loaded asset.
    static void clear();
};

/// Registers the "AnimationClip" and "AnimatorController" decoders with the asset stores (idempotent).
void registerAnimDecoders();

} // namespace engine
