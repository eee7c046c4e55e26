/*
 * Fills the type registry with the UI component types, each under the name that a later lookup
 * uses. The core types go in first, then RectTransform, then the widgets in groups, with a base
 * such as TextBase or Selectable ahead of the types built on it. The registry is the only state
 * touched.
 */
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

void registerUiTypes()
{
    // RectTransform stands for the whole set: it is the first type added here, so finding it means
    // an earlier call has been through this list. Registering it anywhere else beforehand would
    // make this function return with no widget added.
    if (TypeRegistry::find("RectTransform"))
        return;
    registerCoreTypes();
    TypeRegistry::add<RectTransform>("RectTransform");

    TypeRegistry::add<Canvas>("Canvas");
    TypeRegistry::add<CanvasScaler>("CanvasScaler");
    TypeRegistry::add<RectMask>("RectMask");

    TypeRegistry::add<Graphic>("Graphic");
    TypeRegistry::add<Image>("Image");
    TypeRegistry::add<ModelView>("ModelView");
    TypeRegistry::add<ParticleGraphic>("ParticleGraphic");
    TypeRegistry::add<CountingText>("CountingText");
    TypeRegistry::add<HoldRepeat>("HoldRepeat");
    TypeRegistry::add<FloatingText>("FloatingText");
    TypeRegistry::add<RawImage>("RawImage");
    TypeRegistry::add<TextBase>("TextBase");
    TypeRegistry::add<Text>("Text");
    TypeRegistry::add<RichText>("RichText").base<TextBase>();

    TypeRegistry::add<Selectable>("Selectable");
    // Button's base is named here, on the registration itself. Toggle, ValueControl, Slider and
    // Scrollbar are added without one because their own describe() names it.
    TypeRegistry::add<Button>("Button").base<Selectable>();
    TypeRegistry::add<Toggle>("Toggle");
    TypeRegistry::add<ToggleGroup>("ToggleGroup");
    TypeRegistry::add<ValueControl>("ValueControl");
    TypeRegistry::add<Slider>("Slider");
    TypeRegistry::add<Scrollbar>("Scrollbar");
    TypeRegistry::add<InputField>("InputField");
    TypeRegistry::add<Dropdown>("Dropdown");
    TypeRegistry::add<ScrollRect>("ScrollRect");

    TypeRegistry::add<EventSystem>("EventSystem");
    TypeRegistry::add<EventTrigger>("EventTrigger");

    TypeRegistry::add<LayoutElement>("LayoutElement");
    TypeRegistry::add<LayoutGroup>("LayoutGroup");
    TypeRegistry::add<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup");
    // Both directions take their fields from the shared group type, so a field added there reaches
    // the two of them.
    TypeRegistry::add<HorizontalLayoutGroup>("HorizontalLayoutGroup").base<HorizontalOrVerticalLayoutGroup>();
    TypeRegistry::add<VerticalLayoutGroup>("VerticalLayoutGroup").base<HorizontalOrVerticalLayoutGroup>();
    TypeRegistry::add<GridLayoutGroup>("GridLayoutGroup");
    TypeRegistry::add<ContentSizeFitter>("ContentSizeFitter");
}

} // namespace engine
