/*
 * Reads scene text through a replaceable source, parses it and swaps the result in as the active
 * scene. LoadScene does this in one call; LoadSceneAsync reads and parses on a worker and leaves
 * the building to poll, which must keep being called for a load to end. Both go through readScene
 * and activate, so their checks and errors match. The source and the list of pending loads live in
 * one function-local state.
 */
#include "engine/core/SceneManager.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct SceneManagerState {
    SceneManager::Source source;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending;
};

SceneManagerState& sceneState()
{
    static SceneManagerState s;
    return s;
}

// A slash inside is allowed, so "menu/intro" passes, while "a..b" is refused because ".." is
// searched for anywhere in the name.
bool validSceneName(std::string_view name)
{
    // Scene names are keys, not paths: nothing may climb out of the scene folder.
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
           name.find('\\') == std::string_view::npos;
}

} // namespace

void SceneLoadOperation::onCompleted(std::function<void()> callback)
{
    if (m_done)
        callback();
    else
        m_callbacks.push_back(std::move(callback));
}

void SceneLoadOperation::finish(std::string error)
{
    m_error = std::move(error);
    m_done = true;
    m_progress = 1.0f;
    // The state is set first, so callbacks see a finished load. The list is moved out because a
    // callback may call onCompleted again, which then runs its argument at once.
    auto callbacks = std::move(m_callbacks);
    for (auto& cb : callbacks)
        cb();
}

void SceneManager::setSource(Source source)
{
    sceneState().source = std::move(source);
}

void SceneManager::setSceneFolder(std::filesystem::path folder)
{
    setSource([folder](std::string_view name) -> Result<std::string> {
        std::filesystem::path file = folder / (std::string(name) + ".json");
        // Checked before opening: opening a FIFO to read waits for a writer, forever.
        std::error_code ec;
        std::ifstream in;
        // A missing file makes this false through ec instead of throwing.
        if (std::filesystem::is_regular_file(file, ec))
            in.open(file, std::ios::binary);
        if (!in.is_open())
            return Error{"scene " + inQuotes(name) + ": cannot read " + shortened(file.string())};
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    });
}

Result<nlohmann::json> SceneManager::readScene(const Source& source, std::string_view name)
{
    if (!validSceneName(name))
        return Error{"scene name " + inQuotes(name) + " is not a scene in the store"};
    if (!source)
        return Error{"scene " + inQuotes(name) + ": no scene source is set"};
    Result<std::string> text = source(name);
    if (!text)
        return Error{text.error()};
    return parseJsonText(text.value(), shortened("Scenes/" + std::string(name) + ".json"));
}

std::string SceneManager::activate(const std::string& name, const nlohmann::json& json)
{
    auto scene = std::make_unique<Scene>(name);
    // Building into a detached Scene first leaves the active scene untouched when an object is
    // bad.
    if (std::string err = buildSceneObjects(json, "Scenes/" + name + ".json", *scene); !err.empty())
        return err;
    World::get().replaceActiveScene(std::move(scene));
    return {};
}

bool SceneManager::LoadScene(std::string_view name)
{
    Result<nlohmann::json> parsed = readScene(sceneState().source, name);
    std::string err = parsed ? activate(std::string(name), parsed.value()) : parsed.error();
    GROVE_CHECK_OR_RETURN(err.empty(), false, "cannot load scene: ", err);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    auto op = std::make_shared<SceneLoadOperation>();
    op->m_name = std::string(name);
    // The source is copied so the worker never touches shared state.
    Source source = sceneState().source;
    // An owned copy, since the caller's view may end before the worker runs.
    std::string n(name);
    op->m_parsed = runAsync<nlohmann::json>("the scene reader", [source, n]() { return readScene(source, n); });
    sceneState().pending.push_back(op);
    return op;
}

void SceneManager::poll()
{
    auto& pending = sceneState().pending;
    // After an erase i stays put, as the next load slides into its place. Indexing instead of
    // iterating lets callbacks run by finish start new loads, which may reallocate the list.
    for (std::size_t i = 0; i < pending.size();) {
        auto op = pending[i];
        if (!op->m_readyToBuild) {
            if (op->m_parsed->isDone()) {
                op->m_readyToBuild = true;
                op->m_progress = 0.9f;
            }
            ++i;
            continue;
        }
        // Built one frame after the file was ready, so progress 0.9 is seen by a frame.
        pending.erase(pending.begin() + std::ptrdiff_t(i));
        Result<nlohmann::json> parsed = std::move(op->m_parsed->result());
        op->m_parsed.reset();
        std::string err = parsed ? activate(op->m_name, parsed.value()) : parsed.error();
        if (!err.empty())
            Log::error("cannot load scene: ", err);
        op->finish(err);
    }
}

void SceneManager::clearPending()
{
    // The wait keeps a worker from running on past the reset. finish is not called, so callbacks
    // of dropped loads do not run. m_parsed is set for each listed load, because poll erases an
    // entry before resetting it.
    for (auto& op : sceneState().pending)
        op->m_parsed->wait();
    sceneState().pending.clear();
}

Scene* SceneManager::GetActiveScene()
{
    return World::get().activeScene();
}

} // namespace engine
