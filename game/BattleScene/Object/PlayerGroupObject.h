// The squad: an invisible carrier under which the fighters hang. While it carries fighters it walks
// forward along z by itself at 7 units per second plus the battle's bonus (V adds one), the joystick
// steers it sideways within a lane of ±6, and it answers ground requests through a gate that each
// honoured request closes and each recycled piece opens again.
//
// Ground pieces ask and recycle late in the frame, after the squad has moved, so both see the same
// position. A request and the recycling that opens the gate for it fall due at the same position but
// in no fixed order: a request that finds the gate closed is honoured when a piece opens it later in
// that same frame, and dropped otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/Framework/Singleton/SingletonAutoMono.h"

class PlayerGroupObject : public SingletonAutoMono<PlayerGroupObject> {
public:
    /// Also the name of its scene object and of its registered type.
    static constexpr std::string_view kTypeName = "PlayerGroupObject";
    /// The squad's speed without the battle's bonus, units per second.
    static constexpr int kBaseSpeed = 7;
    /// Length of a ground piece along z.
    static constexpr float kGroundLength = 138.0f;
    /// The template of every ground piece.
    static constexpr const char* kGroundTemplate = "BattleGround/Grounds/GroundGreenAmbushPoint1";

    /// Walking direction: (x from the joystick, 0, 1).
    glm::vec3 nowMoveDir{0.0f, 0.0f, 1.0f};
    /// Half width of the lane.
    int edge = 6;
    /// The ground gate: a new piece may be requested.
    bool isPool = true;
    /// Ground kind drawn for the latest request, and for the one before.
    int nowID = 0;
    int lastID = -1;
    /// Template path of the piece to request.
    std::string groundName;

    /// Opens the gate (a piece was recycled), honouring a request turned away earlier in this frame.
    void OpenGate();
    /// Back at the origin with no rotation and the gate open, for the next battle.
    void ResetForNextBattle();
    /// An integer from min to max − 1, drawn again (at most three draws in all) while it equals `lastID`;
    /// reseeds the shared generator from the clock first.
    int RandomID(int min, int max);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    void CheckDirChange(glm::vec2 dir);
    void CreateGround();

    // The frame in which a request found the gate closed (0: none pending).
    std::uint64_t m_turnedAwayFrame = 0;
};
