// The authoring-time loader. The application reads nothing through it: every load returns nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/Framework/Singleton/BaseManager.h"

class EditorResMgr : public BaseManager<EditorResMgr> {
    friend class BaseManager<EditorResMgr>;

public:
    /// Root folder of the art resources in the authoring project; unused by the application.
    std::string rootPath = "Editor/ArtRes/";

    /// Nothing: there is no authoring project in the application.
    template <typename T> std::shared_ptr<T> LoadEditorRes(const std::string&) { return nullptr; }
    /// Nothing, as LoadEditorRes.
    engine::Asset LoadSprite(const std::string&, const std::string&) { return {}; }
    /// Nothing, as LoadEditorRes.
    std::vector<engine::Asset> LoadSprites(const std::string&) { return {}; }

private:
    EditorResMgr() = default;
};
