// Loads scene files by name, blocking or asynchronously with progress. Loading replaces the active
// scene; persistent objects stay. A bad scene file is reported (file and field) and changes nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AsyncJob.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"

namespace engine {

class Scene;

/// An asynchronous scene load: progress 0 → 0.9 (file read and parsed) → 1 (scene active).
class SceneLoadOperation : public AsyncOperation {
public:
    bool isDone() const override { return m_done; }
    float progress() const override { return m_progress; }
    /// True when the load ended without a new scene (the error is logged and kept here).
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    /// Called on the main thread when the load ends (at once when it already has).
    void onCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    void finish(std::string error);

    std::string m_name;
    std::shared_ptr<AsyncJob<nlohmann::json>> m_parsed;
    bool m_done = false;
    bool m_readyToBuild = false;
    float m_progress = 0.0f;
    std::string m_error;
    std::vector<std::function<void()>> m_callbacks;
};

class SceneManager {
public:
    /// Where scene text comes from: given a scene name, its file text, or an error.
    using Source = std::function<Result<std::string>(std::string_view name)>;

    static void setSource(Source source);
    /// Reads scenes from `folder/<name>.json`.
    static void setSceneFolder(std::filesystem::path folder);

    /// Loads and activates the scene now. Returns false (logged) when it cannot; the active scene stays.
    static bool LoadScene(std::string_view name);
    /// Starts loading on the job queue; the scene is built and activated on the main thread in a later frame.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    static Scene* GetActiveScene();

    /// Advances asynchronous loads; the world calls it at the start of every frame.
    static void poll();
    /// Forgets pending loads (world reset).
    static void clearPending();

private:
    static Result<nlohmann::json> readScene(const Source& source, std::string_view name);
    static std::string activate(const std::string& name, const nlohmann::json& scene);
};

} // namespace engine
