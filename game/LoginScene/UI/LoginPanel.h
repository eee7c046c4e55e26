// The first screen: starts the game by loading the saved current cultivation scene, or opens the
// privacy terms. It is destroyed when left, and only accepting the terms creates it again.
#pragma once

#include <string>

#include "game/Framework/UI/BasePanel.h"

class LoginPanel : public BasePanel {
public:
    void ShowMe() override {}
    void HideMe() override {}

protected:
    void ClickBtn(const std::string& btnName) override;

private:
    // The scene load's completion step. Static: this panel is destroyed before the load finishes.
    static void OnCultivateSceneLoaded();
};
