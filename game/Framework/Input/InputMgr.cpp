/*
 * Turns polled keyboard and mouse state into events on the bus, once per update. The constructor
 * registers `InputUpdate`, which first serves a pending capture request and then, if input is
 * switched on, tests the bindings in order and reports both axes. A capture is armed by a
 * coroutine and hands the next press to a one-time callback, which can store it through the
 * binding methods.
 */
#include "game/Framework/Input/InputMgr.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Mono/MonoMgr.h"

using engine::Input;

InputMgr::InputMgr()
{
    MonoMgr::Instance()->AddUpdateListener(MonoMgr::UnityAction(this, &InputMgr::InputUpdate));
}

void InputMgr::StartOrCloseInputMgr(bool start)
{
    isStart = start;
}

void InputMgr::SetBinding(E_EventType eventType, InputInfo info)
{
    // An existing binding is replaced in place, so each event kind has at most one binding and
    // keeps its position in the test order.
    auto it = std::find_if(inputDic.begin(), inputDic.end(), [&](const auto& b) { return b.first == eventType; });
    if (it != inputDic.end())
        it->second = info;
    else
        inputDic.emplace_back(eventType, info);
}

void InputMgr::ChangeKeyboardInfo(E_EventType eventType, engine::KeyCode key, E_InputType inputType)
{
    SetBinding(eventType, InputInfo(inputType, key));
}

void InputMgr::ChangeMouseInfo(E_EventType eventType, int mouseID, E_InputType inputType)
{
    SetBinding(eventType, InputInfo(inputType, mouseID));
}

void InputMgr::RemoveInputInfo(E_EventType eventType)
{
    std::erase_if(inputDic, [&](const auto& b) { return b.first == eventType; });
}

void InputMgr::GetInputInfo(InputInfoCallBack callBack)
{
    // A second request made before a press arrives replaces the first callback, which is then
    // never called.
    getInputInfoCallBack = std::move(callBack);
    MonoMgr::Instance()->StartCoroutine(BeginCheckInput());
}

engine::Routine InputMgr::BeginCheckInput()
{
    // One frame of grace: the click that asked for the capture must not be the captured press.
    co_await engine::NextFrame{};
    isBeginCheckInput = true;
}

void InputMgr::CheckCapture()
{
    // Captures work even while `isStart` is false, since this runs before that check.
    if (!isBeginCheckInput || !Input::anyKeyDown())
        return;
    std::optional<InputInfo> captured;
    for (engine::KeyCode key : engine::allKeyCodes())
        if (Input::GetKeyDown(key)) {
            captured = InputInfo(E_InputType::Down, key);
            break;
        }
    // A mouse button wins over a key pressed in the same frame.
    for (int button = 0; button < 3; ++button)
        if (Input::GetMouseButtonDown(button)) {
            captured = InputInfo(E_InputType::Down, button);
            break;
        }
    // The request is cleared before the callback runs, so the callback can ask for another capture
    // without having it wiped afterwards. `captured` stays empty if the press matched no listed
    // key and none of buttons 0 to 2.
    InputInfoCallBack receiver = std::move(getInputInfoCallBack);
    getInputInfoCallBack = {};
    isBeginCheckInput = false;
    if (receiver)
        receiver(captured);
}

bool InputMgr::Holds(const InputInfo& info)
{
    bool key = info.keyOrMouse == E_KeyOrMouse::Key;
    switch (info.inputType) {
    case E_InputType::Down:
        return key ? Input::GetKeyDown(info.key) : Input::GetMouseButtonDown(info.mouseID);
    case E_InputType::Up:
        return key ? Input::GetKeyUp(info.key) : Input::GetMouseButtonUp(info.mouseID);
    case E_InputType::Always:
        return key ? Input::GetKey(info.key) : Input::GetMouseButton(info.mouseID);
    }
    return false;
}

void InputMgr::InputUpdate()
{
    CheckCapture();
    if (!isStart)
        return;
    // Copy: a listener may change the bindings while we walk them.
    auto bindings = inputDic;
    for (const auto& [eventType, info] : bindings) {
        // Set before the raise, so during a listener's call it holds the binding that caused the
        // event.
        nowInputInfo = info;
        if (Holds(info))
            EventCenter::Instance()->EventTrigger(eventType);
    }
    // The axes are reported once per frame, after the bindings, whatever their number.
    EventCenter::Instance()->EventTrigger<float>(E_EventType::E_Input_Horizontal, Input::GetAxis("Horizontal"));
    EventCenter::Instance()->EventTrigger<float>(E_EventType::E_Input_Vertical, Input::GetAxis("Vertical"));
}
