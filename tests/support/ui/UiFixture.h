// A fresh world with the widget toolkit registered, the built font folder, a 1080 × 1920 window and
// helpers to build widget trees from template text and to drive the pointer frame by frame.
#pragma once

#include <filesystem>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "support/WorldFixture.h"

namespace testsupport {

/// The application data folder the build lays out beside the test runner's folder.
inline std::filesystem::path builtDataFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "data";
}

class UiFixture : public WorldFixture {
protected:
    UiFixture()
    {
        engine::registerUiTypes();
        engine::GlyphCache::resetAll();
        engine::Font::setFolder(builtDataFolder() / "Fonts");
        engine::Sprites::clear();
        engine::Canvas::setScreenSize({1080, 1920});
        engine::Input::reset();
    }
    ~UiFixture() override { engine::GlyphCache::resetAll(); }

    /// Instantiates template text at the scene root; fails the test on a bad template.
    engine::GameObject* build(const std::string& json)
    {
        auto t = engine::Template::parse(json, "test template");
        EXPECT_TRUE(t.ok()) << t.error();
        return t.ok() ? engine::Instantiate(t.value()) : nullptr;
    }

    /// A canvas (with a scaler and an event system) holding `children` (a JSON array of object trees).
    engine::GameObject* canvas(const std::string& children)
    {
        return build(R"({"name": "Canvas", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "EventSystem"}],
            "children": )" +
                     children + "}");
    }

    engine::GameObject* find(const char* path) const
    {
        engine::GameObject* root = engine::GameObject::Find("Canvas");
        engine::Transform* t = root ? root->transform()->find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    engine::RectTransform* rect(const char* path) const
    {
        engine::GameObject* o = find(path);
        return o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr;
    }
    /// The window-pixel centre of the object at `path` (after layout).
    glm::vec2 centre(const char* path)
    {
        layout();
        return rect(path)->worldRect().center();
    }
    void layout()
    {
        for (engine::Canvas* c : engine::Canvas::drawOrder())
            c->ensureLayout();
    }

    /// One frame whose input is what `feed` sends (after the frame's input reset).
    void frame(const std::function<void()>& feed = {})
    {
        engine::Input::beginFrame();
        if (feed)
            feed();
        frames(1);
    }
    void pointerDown(glm::vec2 p)
    {
        frame([p] {
            engine::Input::onPointerMove(p.x, p.y);
            engine::Input::onMouseButton(0, true);
        });
    }
    void pointerMove(glm::vec2 p)
    {
        frame([p] { engine::Input::onPointerMove(p.x, p.y); });
    }
    void pointerUp()
    {
        frame([] { engine::Input::onMouseButton(0, false); });
    }
    void click(glm::vec2 p)
    {
        pointerDown(p);
        pointerUp();
    }
    /// Presses at `from`, moves to `to` in `steps` frames, releases.
    void drag(glm::vec2 from, glm::vec2 to, int steps = 8)
    {
        pointerDown(from);
        for (int i = 1; i <= steps; ++i)
            pointerMove(from + (to - from) * (float(i) / float(steps)));
        pointerUp();
    }
};

} // namespace testsupport
