// A cultivation scene with the scene panels' real templates: the tables and the "ui" package are
// built from the source tree, every scene is in the saved list (the first one unlocked and current),
// a small hand-made world of `kItems` items stands in the scene, and the money panel takes payments.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeIdentity.h"
#include "game/CultivateScene/CultivateSceneMgr.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/GameSetup.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

namespace scenepanels {

namespace fs = std::filesystem;

class ScenePanelStage : public testsupport::WorldFixture {
protected:
    static constexpr int kItems = 5;
    static constexpr float kDistanceEnd = 30.0f;
    static constexpr float kAuthoredEffect = 30.0f;

    /// `resourceFolders`: folders of the real built-in resources to add ("Role", "Anim/Character").
    explicit ScenePanelStage(const std::vector<std::string>& resourceFolders = {})
    {
        fs::path assets = fs::path(GROVE_SOURCE_DIR) / "assets";
        for (const char* name : {"UICamera", "Canvas", "EventSystem"})
            data.source(std::string("Resources/UI/") + name + ".json",
                        data.readFile(assets / "Resources/UI" / (std::string(name) + ".json")));
        for (const std::string& folder : resourceFolders)
            for (const auto& entry : fs::recursive_directory_iterator(assets / "Resources" / folder))
                if (entry.is_regular_file())
                    data.source(fs::relative(entry.path(), assets).string(), data.readFile(entry.path()));
        for (const auto& entry : fs::directory_iterator(assets / "Packages/ui"))
            data.source("Packages/ui/" + entry.path().filename().string(), data.readFile(entry.path()));
        EXPECT_EQ(data.pack({"ui"}), "");
        for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
            fs::copy_file(assets / table, data.app() / table);
        fs::copy(assets / "Meshes", data.app() / "Meshes");
        GameSetup::registerTypes();
        engine::SceneManager::setSceneFolder(assets / "Scenes");

        GameDataMgr* game = GameDataMgr::Instance();
        for (int i = 0; i < int(game->sceneInfoLise.size()); ++i)
            game->sceneDataList.push_back(SceneData(i, 0));
        game->sceneDataList[0].isUnlock = true;
        ui = UIMgr::Instance();
    }

    /// Builds the small world, prepares it as the current scene and shows the money panel.
    void EnterScene()
    {
        auto* parent = engine::GameObject::Create("itemParent");
        for (int i = 0; i < kItems; ++i)
            engine::GameObject::Create("Item " + std::to_string(i))->transform()->setParent(parent->transform());
        auto* effector = engine::GameObject::Create("transformEffector")->AddComponent<TransformEffector>();
        effector->distanceEnd = kDistanceEnd;
        effector->effect = kAuthoredEffect;
        CultivateSceneMgr::Instance()->InitInfo();
        ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
        frames(2);
    }

    template <typename T> static T* Panel()
    {
        engine::GameObject* object = engine::GameObject::Find(std::string(engine::typeNameOf<T>()));
        return object && object->activeInHierarchy() ? object->GetComponent<T>() : nullptr;
    }

    nlohmann::json Saved(const std::string& file) const
    {
        return nlohmann::json::parse(data.readFile(data.user() / (file + ".json")));
    }

    static SceneData& Scene(int index) { return GameDataMgr::Instance()->sceneDataList[std::size_t(index)]; }
    static MoneyData& Money() { return GameDataMgr::Instance()->moneyData; }
    TransformEffector* Effector() const { return CultivateSceneMgr::Instance()->transformEffector.get(); }

    testsupport::PackedData data;
    UIMgr* ui = nullptr;
};

} // namespace scenepanels
