// The focus session panel: starts, pauses, resets and ends a focus session and skips the rest that
// follows. While a session runs it pays focus every second through the money panel, turns the scene's
// sun 6 degrees a second, keeps the screen awake and holds the frame rate at 1, which also clocks its
// frame countdown: one step is one second.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Framework/UI/BasePanel.h"

class StartFocusPanel : public BasePanel {
public:
    /// Frame rate while a session runs: one countdown step per second.
    static constexpr int kFocusFrameRate = 1;
    /// Frame rate at every other moment.
    static constexpr int kIdleFrameRate = 24;
    /// Degrees the sun turns per second of focus; 60 steps make a full turn.
    static constexpr float kSunStepDegrees = 6.0f;

    /// Where the session stands. The countdown (focusKeyId) exists while Running or Paused; a reset
    /// rewinds it and leaves it Paused at the full length.
    enum class Phase {
        /// No session; the start button begins one.
        Ready,
        /// The countdown runs and pays every second; the start button pauses it.
        Running,
        /// The countdown stands; the start button resumes it.
        Paused,
        /// The countdown ended while the panel was not listening; the next press takes the rest in.
        RestDue,
        /// The rest panel counts the rest; the start button skips it.
        Resting,
    };
    Phase phase = Phase::Ready;
    /// Length of a session in seconds, copied from the settings at every show.
    int focusTime = 0;
    /// Remaining seconds of the session as shown.
    int nowFocusTime = 0;
    /// Key of the frame countdown; 0 while none exists (it stays set while paused or rewound).
    int focusKeyId = 0;
    /// Length of a rest in seconds, copied from the settings at every show.
    int restTime = 0;
    /// Rest seconds shown when a rest begins.
    int nowRestTime = 0;
    engine::Ref<engine::Text> txtStart;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Text> txtTimeExplain;
    /// The caption over the countdown; it says so while the session is paused.
    engine::Ref<engine::Text> txtTimeHint;
    /// The tip under the rate; after a session it says what the session earned.
    engine::Ref<engine::Text> txtTip;
    engine::Ref<engine::Text> txtFocus;
    engine::Ref<engine::Button> btuSet;
    engine::Ref<engine::Button> btuReset;
    /// Folds the panel to its countdown strip; shown while a session runs.
    engine::Ref<engine::Button> btnFold;
    /// Opens the focus statistics; it gives its place to btnFold while a session runs.
    engine::Ref<engine::Button> btuStats;
    /// The countdown strip at the top of the screen; a tap unfolds the panel.
    engine::Ref<engine::Button> btnUnfold;
    engine::Ref<engine::Text> txtStripTime;
    /// The scene's sun, the object "light"; empty when the scene has none.
    engine::Ref<engine::GameObject> directionalLight;
    /// The rotation the sun returns to: always the identity.
    glm::quat initLightRotation{1, 0, 0, 0};

    /// Reloads the lengths, fills the labels, listens for the session's end and puts the sun home.
    void ShowMe() override;
    /// Stops listening for the end and puts the sun home; a running countdown keeps running.
    void HideMe() override;

    /// Begins or resumes a session (Ready, Paused) or pauses the running one.
    void StartFocus();
    /// Enters the rest (on E_FocusEnd) or, once resting, skips it.
    void restFocus();
    /// The rest is over, taken or skipped: back to Ready with the session's length shown.
    void BackToReady();

protected:
    /// "btuStartFocus", "btuSet", "btuReset", "btnFold", "btnUnfold", "btuStats".
    void ClickBtn(const std::string& btnName) override;

private:
    // The caption over the countdown says whether the session is paused.
    void ShowPaused(bool paused);
    // Shows the countdown strip instead of the panel (true) or the panel again (false).
    void SetFolded(bool folded);
    // While a session runs the corner holds the fold button, otherwise the statistics button.
    void ShowFoldButton(bool sessionRuns);
    // One countdown step: one second of focus paid and shown, the sun turned.
    void FocusTick();
    // The end of a session: the rest panel, the chime, E_FocusEnd then E_FocusStop.
    void FocusOver();
    // Leaves the running session's mode (pause, reset, end): the idle frame rate, the screen's own sleep,
    // the joystick and the statistics button back. The caller raises E_FocusStop when its own order allows.
    void LeaveSessionMode();
    void ResetFocus();
    // Finds the scene's sun afresh, puts it at the identity and remembers that as its home rotation.
    void FindLight();
    // Puts the sun back to its home rotation.
    void ResetLight();
};
