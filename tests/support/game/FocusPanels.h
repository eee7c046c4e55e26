// The cultivation scene's UI as the focus panels meet it: the real panel templates in a "ui" package,
// a chime in "sound", a scene with its sun "light", the money panel and the bottom bar shown, and
// frames on the virtual clock (one frame a second while a session runs).
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/CultivateScene/UI/SetFocusPanel.h"
#include "game/CultivateScene/UI/StartFocusPanel.h"
#include "game/CultivateScene/UI/StartRestPanel.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/GameSetup.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "support/WavWriter.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

namespace focustest {

namespace fs = std::filesystem;

inline std::string sourceFile(const std::string& relative)
{
    return testsupport::TempDataFolders::readFile(fs::path(GROVE_SOURCE_DIR) / relative);
}

// Long enough to be still playing when a test counts the players.
inline std::string chime(double seconds)
{
    std::vector<float> samples(std::size_t(seconds * 8000), 0.2f);
    auto bytes = testsupport::makeWav({.rate = 8000}, samples);
    return std::string(bytes.begin(), bytes.end());
}

class FocusPanels : public testsupport::WorldFixture {
protected:
    FocusPanels()
    {
        GameSetup::registerTypes();
        for (const char* name : {"UICamera", "Canvas", "EventSystem"})
            data.source(std::string("Resources/UI/") + name + ".json",
                        sourceFile(std::string("assets/Resources/UI/") + name + ".json"));
        for (const char* name : {"StartFocusPanel", "StartRestPanel", "SetFocusPanel", "MoneyPanel",
                                 "CultivateBotPanel", "JoystickPanel", "FocusStatsPanel"})
            data.source(std::string("Packages/ui/") + name + ".json",
                        sourceFile(std::string("assets/Packages/ui/") + name + ".json"));
        data.generatedSource("Packages/sound/SFX_PickUp.wav", chime(30.0));
        EXPECT_EQ(data.pack(), "");
        engine::AudioSystem::get().shutdown();
        light = engine::GameObject::Create("light");
    }

    /// Settings as stored, then the money panel, the bar and the focus panel shown as the bar shows it.
    void open(int focusTime, int restTime, bool autoFocus = false)
    {
        FocusTimeData& settings = GameDataMgr::Instance()->focusTimeData;
        settings.focusTime = focusTime;
        settings.restTime = restTime;
        settings.autoFocus = autoFocus;
        UIMgr* ui = UIMgr::Instance();
        ui->ShowPanel<JoystickPanel>(E_UILayer::Bottom);
        ui->ShowPanel<MoneyPanel>(E_UILayer::Middle);
        ui->ShowPanel<CultivateBotPanel>(E_UILayer::Middle);
        frames(3);
        bar()->ClickBtn("btnFocus");
        frames(3);
        ASSERT_NE(focus(), nullptr);
    }

    /// The loaded panel T, shown or hidden. Only once T has loaded: a loading panel keeps the callback.
    template <typename T> T* panel()
    {
        T* found = nullptr;
        UIMgr::Instance()->GetPanel<T>(engine::Delegate<T*>([&found](T* p) { found = p; }));
        return found;
    }
    StartFocusPanel* focus() { return panel<StartFocusPanel>(); }
    StartRestPanel* rest() { return panel<StartRestPanel>(); }
    SetFocusPanel* settings() { return panel<SetFocusPanel>(); }
    CultivateBotPanel* bar() { return panel<CultivateBotPanel>(); }
    bool shown(BasePanel* p) { return p && p->gameObject()->activeSelf(); }

    /// A click of a panel's button as the pointer makes it (nothing when it is not interactable).
    void press(BasePanel* p, const std::string& name) { p->GetControl<engine::Button>(name)->press(); }
    void press(const std::string& name) { press(focus(), name); }

    /// Degrees the sun is turned about its vertical axis, in [0, 360).
    float sunDegrees()
    {
        glm::quat q = light->transform()->rotation();
        float deg = glm::degrees(2.0f * std::atan2(q.y, q.w));
        deg = std::fmod(deg + 720.0f, 360.0f);
        return deg > 359.99f ? 0.0f : deg;
    }

    std::string savedFile(const char* name) { return testsupport::TempDataFolders::readFile(data.user() / name); }

    testsupport::PackedData data;
    engine::GameObject* light = nullptr;
};

} // namespace focustest
