#include "engine/ui/Registration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CountingText.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/HoldRepeat.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

// Reaches the controls' private state for the template fields that are stored before the object wakes.
struct UiTypeRegistration {
    static void run();
};

namespace {

struct ColorBlockFields {
    static std::string read(Selectable& s, const nlohmann::json& j, BuildContext& ctx)
    {
        if (!j.is_object())
            return "expected an object of colours (normalColor, highlightedColor, pressedColor, disabledColor)";
        for (const auto& [key, value] : j.items()) {
            Color* slot = key == "normalColor"        ? &s.colors.normalColor
                          : key == "highlightedColor" ? &s.colors.highlightedColor
                          : key == "pressedColor"     ? &s.colors.pressedColor
                          : key == "disabledColor"    ? &s.colors.disabledColor
                                                      : nullptr;
            if (!slot)
                return "unknown colour \"" + key + "\"";
            if (std::string err = FieldCodec<Color>::read(value, *slot, ctx); !err.empty())
                return key + ": " + err;
        }
        return {};
    }
};

} // namespace

void UiTypeRegistration::run()
{
    registerCoreTypes();
    TypeRegistry::add<RectTransform>("RectTransform")
        .base<Transform>()
        .property("anchorMin", &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::setPivot)
        .property("anchoredPosition", &RectTransform::setAnchoredPosition)
        .property("sizeDelta", &RectTransform::setSizeDelta);

    TypeRegistry::add<Canvas>("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("worldCamera", &Canvas::m_camera);
    TypeRegistry::add<CanvasScaler>("CanvasScaler")
        .field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("narrowestAspect", &CanvasScaler::narrowestAspect)
        .field("widestAspect", &CanvasScaler::widestAspect);
    TypeRegistry::add<RectMask>("RectMask");

    TypeRegistry::add<Graphic>("Graphic")
        .property("color", &Graphic::setColor)
        .property("raycastTarget", &Graphic::setRaycastTarget)
        .property("fillWindow", &Graphic::setFillWindow);
    TypeRegistry::add<Image>("Image")
        .base<Graphic>()
        .property("sprite", &Image::setSpriteName)
        .property("imageType", &Image::setType)
        .property("fillMethod", &Image::setFillMethod)
        .property("fillAmount", &Image::setFillAmount)
        .property("fillOrigin", &Image::setFillOrigin)
        .property("fillClockwise", &Image::setFillClockwise)
        .property("preserveAspect", &Image::setPreserveAspect)
        .property("pixelsPerUnitMultiplier", &Image::setPixelsPerUnitMultiplier);
    TypeRegistry::add<ModelView>("ModelView")
        .base<Graphic>()
        .field("fieldOfView", &ModelView::fieldOfView)
        .field("distance", &ModelView::distance)
        .field("lookHeight", &ModelView::lookHeight)
        .field("pitch", &ModelView::pitch)
        .field("startAngle", &ModelView::startAngle)
        .field("spinSpeed", &ModelView::spinSpeed)
        .field("lightDirection", &ModelView::lightDirection)
        .field("lightColor", &ModelView::lightColor)
        .field("ambientSky", &ModelView::ambientSky)
        .field("ambientGround", &ModelView::ambientGround);
    TypeRegistry::add<ParticleGraphic>("ParticleGraphic")
        .base<Graphic>()
        .property("sprite", &ParticleGraphic::setSpriteName);
    TypeRegistry::add<CountingText>("CountingText").field("duration", &CountingText::duration);
    TypeRegistry::add<HoldRepeat>("HoldRepeat")
        .field("delay", &HoldRepeat::delay)
        .field("interval", &HoldRepeat::interval)
        .field("minInterval", &HoldRepeat::minInterval)
        .field("speedUp", &HoldRepeat::speedUp);
    TypeRegistry::add<FloatingText>("FloatingText")
        .field("rise", &FloatingText::rise)
        .field("duration", &FloatingText::duration)
        .field("holdFraction", &FloatingText::holdFraction);
    TypeRegistry::add<RawImage>("RawImage")
        .base<Graphic>()
        .property("texture", &RawImage::setTextureName)
        .property("uvRect", &RawImage::setUvRect);
    TypeRegistry::add<TextBase>("TextBase")
        .base<Graphic>()
        .property("text", &TextBase::setText)
        .property("font", &TextBase::setFont)
        .property("fontSize", &TextBase::setFontSize)
        .property("fontStyle", &TextBase::setFontStyle)
        .property("alignment", &TextBase::setAlignment)
        .property("horizontalOverflow", &TextBase::setHorizontalOverflow)
        .property("verticalOverflow", &TextBase::setVerticalOverflow)
        .property("lineSpacing", &TextBase::setLineSpacing)
        .property("minFontSize", &TextBase::setMinFontSize);
    TypeRegistry::add<Text>("Text").base<TextBase>().field("supportRichText", &Text::supportRichText);
    TypeRegistry::add<RichText>("RichText").base<TextBase>();

    TypeRegistry::add<Selectable>("Selectable")
        .field("interactable", &Selectable::m_interactable)
        .field("targetGraphic", &Selectable::targetGraphic);
    TypeInfo& selectable = const_cast<TypeInfo&>(*TypeRegistry::of<Selectable>());
    selectable.fields.push_back({"colors", [](Component& c, const nlohmann::json& j, BuildContext& ctx) {
                                     return ColorBlockFields::read(static_cast<Selectable&>(c), j, ctx);
                                 }});
    TypeRegistry::add<Button>("Button").base<Selectable>();
    TypeRegistry::add<Toggle>("Toggle")
        .base<Selectable>()
        .field("isOn", &Toggle::m_isOn)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::m_group);
    TypeRegistry::add<ToggleGroup>("ToggleGroup").field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    TypeRegistry::add<ValueControl>("ValueControl").base<Selectable>().field("value", &ValueControl::m_value);
    TypeRegistry::add<Slider>("Slider")
        .base<ValueControl>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers);
    TypeRegistry::add<Scrollbar>("Scrollbar")
        .base<ValueControl>()
        .field("handleRect", &Scrollbar::handleRect)
        .field("direction", &Scrollbar::direction)
        .field("size", &Scrollbar::m_size);
    TypeRegistry::add<InputField>("InputField")
        .base<Selectable>()
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("contentType", &InputField::contentType)
        .field("text", &InputField::m_text);
    TypeRegistry::add<Dropdown>("Dropdown")
        .base<Selectable>()
        .field("captionText", &Dropdown::captionText)
        .field("options", &Dropdown::options)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("value", &Dropdown::m_value);
    TypeRegistry::add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar);

    TypeRegistry::add<EventSystem>("EventSystem").field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    TypeRegistry::add<EventTrigger>("EventTrigger");

    TypeRegistry::add<LayoutElement>("LayoutElement")
        .field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("minWidth", &LayoutElement::minWidth)
        .field("minHeight", &LayoutElement::minHeight)
        .field("preferredWidth", &LayoutElement::preferredWidth)
        .field("preferredHeight", &LayoutElement::preferredHeight)
        .field("flexibleWidth", &LayoutElement::flexibleWidth)
        .field("flexibleHeight", &LayoutElement::flexibleHeight);
    TypeRegistry::add<LayoutGroup>("LayoutGroup")
        .field("padding", &LayoutGroup::padding)
        .field("childAlignment", &LayoutGroup::childAlignment);
    TypeRegistry::add<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .base<LayoutGroup>()
        .field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    TypeRegistry::add<HorizontalLayoutGroup>("HorizontalLayoutGroup").base<HorizontalOrVerticalLayoutGroup>();
    TypeRegistry::add<VerticalLayoutGroup>("VerticalLayoutGroup").base<HorizontalOrVerticalLayoutGroup>();
    TypeRegistry::add<GridLayoutGroup>("GridLayoutGroup")
        .base<LayoutGroup>()
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
    TypeRegistry::add<ContentSizeFitter>("ContentSizeFitter")
        .field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .field("verticalFit", &ContentSizeFitter::verticalFit);
}

void registerUiTypes()
{
    if (TypeRegistry::find("RectTransform"))
        return;
    UiTypeRegistration::run();
}

} // namespace engine
