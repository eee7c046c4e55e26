// The login scene's start-up component: at its creation it puts the UI over the scene's camera,
// starts the music, fixes the frame rate, brings the saved role and scene lists up to date with the
// tables, unlocks the first scene and opens the login panel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/Data/RoleData.h"
#include "game/Data/SceneData.h"

class Main : public engine::Component {
public:
    void awake() override;

private:
    // The very lists GameDataMgr holds (not copies): what is appended here is what gets saved.
    std::vector<RoleData>* roleDataLise = nullptr;
    int32_t roleInfoLiseCount = 0;
    std::vector<SceneData>* sceneDataLise = nullptr;
    int32_t sceneInfoLiseCount = 0;
};
