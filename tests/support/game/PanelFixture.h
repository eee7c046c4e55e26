// The real built-in UI templates, the login scene's panel templates and the tables packed into a
// fresh application data folder; the real scenes; a canvas at the reference size.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/GameSetup.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

namespace testsupport {

// Packs the real tables and UI templates into temporary data folders while the fixture is
// constructed, so a case starts with data ready but no scene loaded by the fixture. Cases then
// look objects up by name, press buttons directly and read back what the game wrote to the user
// folder. Each lookup runs afresh, so nothing found is kept between calls.
class PanelFixture : public WorldFixture {
protected:
    static inline const std::filesystem::path kAssets = std::filesystem::path(GROVE_SOURCE_DIR) / "assets";

    /// `settings`: the text of Settings.json, or "" for none.
    explicit PanelFixture(const std::string& settings = readAsset("Settings.json"))
    {
        GameSetup::registerTypes();
        for (const char* table : {"RoleInfo.json", "SceneInfo.json", "MonsterInfo.json"})
            data.source(table, readAsset(table));
        // Empty text leaves the file out altogether, so a case can run without settings instead of
        // with a blank file.
        if (!settings.empty())
            data.source("Settings.json", settings);
        for (const char* name : {"UICamera", "Canvas", "EventSystem"})
            data.source(std::string("Resources/UI/") + name + ".json",
                        readAsset(std::string("Resources/UI/") + name + ".json"));
        for (const auto& entry : std::filesystem::directory_iterator(kAssets / "Packages/ui"))
            data.source("Packages/ui/" + entry.path().filename().string(), TempDataFolders::readFile(entry.path()));
        // Packing reads the source folder, so every source call must come before it. An error is
        // recorded without stopping, as ASSERT_EQ cannot return from a constructor.
        EXPECT_EQ(data.pack(), "");
        engine::SceneManager::setSceneFolder(kAssets / "Scenes");
        engine::Canvas::setScreenSize({1080, 1920});
    }

    static std::string readAsset(const std::string& relative) { return TempDataFolders::readFile(kAssets / relative); }
    std::string save(const char* name) const { return TempDataFolders::readFile(data.user() / name); }

    // Null means either that no object was found or that it has no T.
    template <typename T> T* find(const std::string& name)
    {
        engine::GameObject* o = engine::GameObject::Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    /// Clicks the button named `name` under the panel object `panel`.
    void click(const std::string& panel, const std::string& name)
    {
        engine::GameObject* root = engine::GameObject::Find(panel);
        // A failed assertion leaves only click; the calling case runs on.
        ASSERT_NE(root, nullptr) << panel;
        engine::Transform* t = root->transform()->find(name);
        ASSERT_NE(t, nullptr) << panel << "/" << name;
        t->gameObject()->GetComponent<engine::Button>()->press();
    }
    // False for a missing object as well as for one hidden by itself or by a parent.
    bool shown(const std::string& name)
    {
        engine::GameObject* o = engine::GameObject::Find(name);
        return o && o->activeInHierarchy();
    }

    PackedData data;
};

} // namespace testsupport
