// A battle on the real panel templates, effect templates and tables, with small fixture templates of
// its own for the monsters, the fighters and the ground piece, so each case controls what stands
// where. Every saved role exists at level 1; the scene holds a main camera with CameraMove and the
// "transformEffector".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/Camera.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/Camera/CameraMove.h"
#include "game/BattleScene/Object/MonsterObject.h"
#include "game/BattleScene/Object/MonsterPointObject.h"
#include "game/BattleScene/Object/PlayerGroupObject.h"
#include "game/BattleScene/UI/BattlePanel.h"
#include "game/CultivateScene/Object/TransformEffector.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/GameSetup.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

namespace battletest {

namespace fs = std::filesystem;

/// Role table rows of the fixture team: 0 SaberSwordsman, 1 FlameMage, 2 SaberKnight, 3 FlameSpeaker, 4 SaberRonin.
inline std::vector<TeamData> Team(std::initializer_list<int> ids)
{
    std::vector<TeamData> team;
    for (int id : ids)
        team.emplace_back(id);
    return team;
}

class BattleStage : public testsupport::WorldFixture {
protected:
    /// The fixture fighters' full health and strike.
    static constexpr int kFighterHp = 10;
    static constexpr int kFighterAtk = 50;

    BattleStage()
    {
        const fs::path assets = fs::path(GROVE_SOURCE_DIR) / "assets";
        for (const char* name : {"UICamera", "Canvas", "EventSystem"})
            source("Resources/UI/" + std::string(name) + ".json",
                   assets / "Resources/UI" / (std::string(name) + ".json"));
        for (const auto& entry : fs::directory_iterator(assets / "Packages/ui"))
            source("Packages/ui/" + entry.path().filename().string(), entry.path());
        for (const auto& entry : fs::recursive_directory_iterator(assets / "Resources/VFX"))
            if (entry.is_regular_file())
                source("Resources/VFX/" + entry.path().filename().string(), entry.path());
        // The parameters the battle sets, and no clips: cases call the animation events themselves.
        data.source("Resources/Anim/Test/Battle.json", R"({ "parameters": [
            { "name": "Run", "type": "bool" }, { "name": "Atk", "type": "trigger" },
            { "name": "GetHit", "type": "trigger" }, { "name": "Die", "type": "bool" } ],
            "defaultState": "Idle", "states": [ { "name": "Idle" } ] })");
        for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
            fs::copy_file(assets / table, data.app() / table);
        WriteFixtureTemplates(data.readFile(assets / "RoleInfo.json"), data.readFile(assets / "MonsterInfo.json"));
        WriteGround(R"([])");
    }

    /// Packs the data and makes the scene; call once the case has written the templates it changes.
    void Open()
    {
        EXPECT_EQ(data.pack({"ui"}), "");
        GameSetup::registerTypes();
        GameDataMgr* game = GameDataMgr::Instance();
        for (int i = int(game->roleDataList.size()); i < int(game->roleInfoLise.size()); ++i)
            game->roleDataList.push_back(RoleData(i, 1));
        auto* camera = engine::GameObject::Create("Main Camera");
        camera->setTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        follow = camera->AddComponent<CameraMove>();
        follow->offsetPos = {0.0f, 8.0f, -10.0f};
        auto* effector = engine::GameObject::Create("transformEffector")->AddComponent<TransformEffector>();
        effector->distanceStart = 20.0f;
        effector->distanceEnd = 40.0f;
        ui = UIMgr::Instance();
    }

    /// The ground piece template with these spawn points (JSON array of MonsterPointObject settings,
    /// each with a "z" within the piece).
    void WriteGround(const std::string& points)
    {
        nlohmann::json children = nlohmann::json::array();
        children.push_back(
            {{"name", "Tree"}, {"tag", "ProceduralAnimation"}, {"transform", {{"position", {3, 0, 60}}}}});
        int n = 0;
        for (nlohmann::json point : nlohmann::json::parse(points)) {
            float z = point["z"];
            point.erase("z");
            point["type"] = "MonsterPointObject";
            children.push_back({{"name", "Point" + std::to_string(n++)},
                                {"transform", {{"position", {0, 0, z}}}},
                                {"components", {point}}});
        }
        nlohmann::json ground = {{"name", "GroundGreenAmbushPoint1"},
                                 {"components", {{{"type", "GroundPool"}}, {{"type", "PoolObj"}, {"maxNum", 2}}}},
                                 {"children", children}};
        data.source("Resources/BattleGround/Grounds/GroundGreenAmbushPoint1.json", ground.dump());
    }

    /// A spawn point placed in the scene at `z`.
    MonsterPointObject* Point(float z, int waves, int perWave, std::vector<int> ids = {1}, float offset = 2.0f,
                              float delay = 10.0f)
    {
        auto* object = engine::GameObject::Create("Point");
        object->transform()->setPosition({0.0f, 0.0f, z});
        auto* point = object->AddComponent<MonsterPointObject>();
        point->maxWave = waves;
        point->monsterNumOneWave = perWave;
        point->monsterIDs = std::move(ids);
        point->createOffsetTime = offset;
        point->delayTime = delay;
        return point;
    }

    /// A monster of table row `row` standing at `pos`, made as a spawn point makes one.
    MonsterObject* Monster(const glm::vec3& pos, int row = 0)
    {
        const MonsterInfo& info = GameDataMgr::Instance()->monsterInfoLise[std::size_t(row)];
        auto templ =
            engine::Template::parse(data.readFile(data.sources() / "Resources" / (info.res + ".json")), info.res);
        engine::GameObject* copy = engine::Instantiate(templ.value());
        copy->transform()->setPosition(pos);
        auto* monster = copy->AddComponent<MonsterObject>();
        monster->InitInfo(info);
        BattleSceneMgr::Instance()->AddMonster(monster);
        return monster;
    }

    static BattleSceneMgr& Battle() { return *BattleSceneMgr::Instance(); }
    static PlayerGroupObject& Squad() { return *PlayerGroupObject::Instance(); }
    template <typename T> static T* Panel()
    {
        engine::GameObject* object = engine::GameObject::Find(std::string(engine::typeNameOf<T>()));
        return object && object->activeInHierarchy() ? object->GetComponent<T>() : nullptr;
    }
    /// Component T of each top-level object of the scene that has one, in creation order.
    template <typename T> static std::vector<T*> RootsWith()
    {
        std::vector<T*> all;
        engine::Scene* scene = engine::World::get().activeScene();
        for (int i = 0; i < scene->rootCount(); ++i)
            if (T* c = scene->root(i)->GetComponent<T>())
                all.push_back(c);
        return all;
    }
    static engine::GameObject* Fighter(std::size_t index) { return Battle().roleObjList[index].get(); }

    testsupport::PackedData data;
    UIMgr* ui = nullptr;
    CameraMove* follow = nullptr;

private:
    void source(const std::string& relative, const fs::path& from) { data.source(relative, data.readFile(from)); }

    // Monsters: a root on "Monster" with its collider and an animator; fighters: a root on "Play" with
    // its collider, an animator and the kind the prefab's name gives, striking hard and falling fast.
    void WriteFixtureTemplates(const std::string& roles, const std::string& monsters)
    {
        const nlohmann::json animator = {{"type", "Animator"}, {"controller", "Anim/Test/Battle"}};
        for (const auto& row : nlohmann::json::parse(monsters)) {
            nlohmann::json monster = {
                {"name", row["res"]},
                {"layer", "Monster"},
                {"components", {animator, {{"type", "SphereCollider"}, {"radius", 0.6}, {"center", {0, 0.6, 0}}}}},
                {"children", {{{"name", "Body"}}}}};
            data.source("Resources/" + row["res"].get<std::string>() + ".json", monster.dump());
        }
        for (const auto& row : nlohmann::json::parse(roles)) {
            const std::string prefab = row["prefab"];
            const bool saber = prefab.rfind("Saber", 0) == 0;
            nlohmann::json fighter = {
                {"name", prefab},
                {"layer", "Play"},
                {"components",
                 {animator,
                  {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
                  {{"type", saber ? "PlayerSaberObject" : "PlayerFlameObject"},
                   {"hp", kFighterHp},
                   {"atk", kFighterAtk},
                   {"atkOffset", 1.0},
                   {"hitOffset", 1.0},
                   {"roundSpeed", 10}}}},
                {"children", {{{"name", "Body"}}}}};
            data.source("Resources/Role/Standard/" + prefab + ".json", fighter.dump());
        }
    }
};

} // namespace battletest
