// A monster spawn point, placed in the battle scene or on a ground piece. In its first frame it
// registers its waves with the battle; once the squad comes within 40 units along the walking axis it
// sends them: each wave a run of one randomly chosen kind, one monster every `createOffsetTime`
// seconds, the next wave `delayTime` seconds after the last monster.
//
// When its ground piece goes back to the pool the point is disabled: pending creations are dropped
// and it is armed again when the piece comes back, so passing it again carries on where it stopped
// (the rest of the wave, then the waves left) and a point with nothing left stays quiet.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"

class MonsterPointObject : public engine::Component {
public:
    static void describe(engine::TypeBuilder<MonsterPointObject>& type);

    /// How near (along z) the squad must come for the point to start sending.
    static constexpr float kTriggerDistance = 40.0f;

    /// Waves still to be started (a template setting: the point's wave count).
    int maxWave = 0;
    /// Monsters per wave (a template setting; at least 1).
    int monsterNumOneWave = 0;
    /// Monsters of the current wave still to be created. A template may set it, with `nowID`, for a
    /// group already on its way when the battle starts: it is sent when the squad comes near but is
    /// not a wave of the count, so the points that register later cannot leave it counted as waiting.
    int nowNum = 0;
    /// The kinds this point may send, as monster numbers from 1 (a template setting; not empty).
    std::vector<int> monsterIDs;
    /// The kind of the current wave, a monster number from 1.
    int nowID = 0;
    /// Seconds between two monsters of a wave (a template setting).
    float createOffsetTime = 0.0f;
    /// Seconds between the last monster of a wave and the next wave (a template setting).
    float delayTime = 0.0f;
    /// Armed: starts sending when the squad comes near.
    bool isTrigger = true;

    /// Starts one wave; also called by name after `delayTime`.
    void CreateWave();
    /// Creates one monster of the current wave; also called by name after `createOffsetTime`.
    void CreateMonster();
    /// True when nothing is left to send: no monster of the wave and no wave.
    bool CheckOver() const { return nowNum == 0 && maxWave == 0; }
    /// Disarms the point and drops its pending creations for good (the battle is being left).
    void StopSending();

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    // Settings that cannot send a wave are a configuration error: logged once, and the point counts as
    // sent so it neither sends nor keeps the battle from being won.
    bool SettingsError() const;

    bool m_stopped = false;
};
