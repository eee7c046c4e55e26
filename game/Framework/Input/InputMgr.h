// Keyboard and mouse bindings to events of the event bus, and capture of the next press for a
// key-assignment screen. The game itself never creates it: phones use the toolkit and the joystick.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/input/KeyCode.h"
#include "game/Framework/EventCenter/E_EventType.h"
#include "game/Framework/Singleton/BaseManager.h"

enum class E_KeyOrMouse { Key = 0, Mouse = 1 };
enum class E_InputType { Down = 0, Up = 1, Always = 2 };

struct InputInfo {
    E_KeyOrMouse keyOrMouse = E_KeyOrMouse::Key;
    E_InputType inputType = E_InputType::Down;
    engine::KeyCode key = engine::KeyCode::None;
    int mouseID = 0;

    InputInfo(E_InputType type, engine::KeyCode k) : keyOrMouse(E_KeyOrMouse::Key), inputType(type), key(k) {}
    InputInfo(E_InputType type, int mouse) : keyOrMouse(E_KeyOrMouse::Mouse), inputType(type), mouseID(mouse) {}
};

class InputMgr : public BaseManager<InputMgr> {
    friend class BaseManager<InputMgr>;

public:
    /// Receives a captured press; empty when the press was neither a key nor mouse button 0..2.
    using InputInfoCallBack = engine::Delegate<std::optional<InputInfo>>;

    /// Switches the per-frame binding check on or off; the bindings stay either way.
    void StartOrCloseInputMgr(bool isStart);
    /// Binds `eventType` to `key`, replacing the event's existing binding (key or mouse).
    void ChangeKeyboardInfo(E_EventType eventType, engine::KeyCode key, E_InputType inputType);
    /// Binds `eventType` to mouse button `mouseID`, replacing the event's existing binding.
    void ChangeMouseInfo(E_EventType eventType, int mouseID, E_InputType inputType);
    void RemoveInputInfo(E_EventType eventType);
    /// Captures the next press from the next frame on and hands it to `callBack` as a Down binding.
    void GetInputInfo(InputInfoCallBack callBack);

private:
    InputMgr();
    void InputUpdate();
    void CheckCapture();
    static bool Holds(const InputInfo& info);
    engine::Routine BeginCheckInput();
    void SetBinding(E_EventType eventType, InputInfo info);

    // Insertion order is the dispatch order; an event has at most one binding.
    std::vector<std::pair<E_EventType, InputInfo>> inputDic;
    std::optional<InputInfo> nowInputInfo;
    bool isStart = false;
    InputInfoCallBack getInputInfoCallBack;
    bool isBeginCheckInput = false;
};
