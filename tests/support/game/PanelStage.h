// The cultivation scene's panels on the real built-in UI templates and the real panel templates, with
// fresh data folders: the tables of the game and no saves, as in a new installation.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/AutomationRunner.h"
#include "engine/core/GameObject.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/GameSetup.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

namespace cashiertest {

namespace fs = std::filesystem;

class PanelStage : public testsupport::WorldFixture {
protected:
    PanelStage()
    {
        GameSetup::registerTypes();
        const fs::path assets = fs::path(GROVE_SOURCE_DIR) / "assets";
        for (const char* name : {"UICamera", "Canvas", "EventSystem", "FloatingReward"})
            data.source(std::string("Resources/UI/") + name + ".json",
                        readFile(assets / "Resources/UI" / (std::string(name) + ".json")));
        for (const char* name : {"MoneyPanel", "EarningsPanel", "CultivateBotPanel"})
            data.source(std::string("Packages/ui/") + name + ".json",
                        readFile(assets / "Packages/ui" / (std::string(name) + ".json")));
        EXPECT_EQ(data.pack(), "");
        for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
            testsupport::TempDataFolders::writeFile(data.app() / table, readFile(assets / table));
        ui = UIMgr::Instance();
    }
    // The panels save when destroyed: let that happen while the data folders still exist.
    ~PanelStage() override { engine::World::reset(); }

    static std::string readFile(const fs::path& path) { return testsupport::TempDataFolders::readFile(path); }

    /// Component T of the first object matching `name` (a name or path suffix), preferring active ones.
    template <typename T> static T* find(const std::string& name)
    {
        engine::GameObject* o = engine::AutomationRunner::find(name, false);
        return o ? o->GetComponent<T>() : nullptr;
    }
    /// MoneyData.json as saved now; null when it was never written.
    nlohmann::json savedMoney() const
    {
        fs::path file = data.user() / "MoneyData.json";
        return fs::exists(file) ? nlohmann::json::parse(readFile(file)) : nlohmann::json();
    }

    testsupport::PackedData data;
    UIMgr* ui = nullptr;
};

} // namespace cashiertest
