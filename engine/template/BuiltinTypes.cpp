// The engine's own component and record types, as content names them.
#include "engine/anim/Animation.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

// These names are the keys a template writes. Renaming one makes templates that use the old key
// fail to load with an unknown field error.
void RectOffset::Reflect(TypeBuilder<RectOffset>& t) {
    t.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

// Having a Reflect of its own is what selects the record codec for this struct, so a template may
// give just some of the colors and the others keep the values the block already has.
void Button::ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor).Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor).Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier).Field("fadeDuration", &ColorBlock::fadeDuration);
}

// Enters the types that templates can name. Each base stands above the types derived from it, and
// IsA tests on these links decide which components a reference accepts. The order of fields within
// a type does not set the order in which they are applied: a template keeps them sorted by key.
void RegisterBuiltinTypes() {
    using R = TypeRegistrar;
    R::ForComponent<Component, NoBase>("Component");
    R::ForComponent<Behaviour, Component>("Behaviour");
    // Transform and RectTransform are registered so that references can ask for them. The template
    // reader refuses them in a "components" list, because a node's box comes from its "rect" or
    // "transform" key.
    R::ForComponent<Transform, Component>("Transform");
    R::ForComponent<RectTransform, Transform>("RectTransform");
    // The record codec looks these up by C++ type and reports an error if they are not registered,
    // so fields of these types depend on the two lines here.
    R::ForRecord<RectOffset>("RectOffset");
    R::ForRecord<Button::ColorBlock>("ColorBlock");

    R::ForComponent<Canvas, Behaviour>("Canvas", +[](TypeBuilder<Canvas>& t) {
        t.Field("sortingOrder", &Canvas::sortingOrder);
    });
    R::ForComponent<CanvasScaler, Behaviour>("CanvasScaler", +[](TypeBuilder<CanvasScaler>& t) {
        t.Field("uiScaleMode", &CanvasScaler::uiScaleMode).Field("scaleFactor", &CanvasScaler::scaleFactor)
            .Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    });
    // No field list is given here; a template can still add the component and switch it with
    // "enabled".
    R::ForComponent<GraphicRaycaster, Behaviour>("GraphicRaycaster");
    R::ForComponent<EventSystem, Behaviour>("EventSystem", +[](TypeBuilder<EventSystem>& t) {
        t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    });

    // A reference that asks for a Graphic is met by the first Image or Text in the node's
    // component list, since both are registered with this base.
    R::ForComponent<Graphic, Behaviour>("Graphic", +[](TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget)
            .Field("material", &Graphic::material);
    });
    R::ForComponent<Image, Graphic>("Image", +[](TypeBuilder<Image>& t) {
        // The "type" key here sits inside "fields" and is separate from the "type" that names the
        // component, as in {"type": "Image", "fields": {"type": 1}}.
        t.Field("sprite", &Image::sprite).Field("overrideTexture", &Image::overrideTexture)
            .Field("preserveAspect", &Image::preserveAspect).Field("type", &Image::type)
            .Field("fillMethod", &Image::fillMethod).Field("fillAmount", &Image::fillAmount)
            .Field("fillOrigin", &Image::fillOrigin).Field("fillClockwise", &Image::fillClockwise);
    });
    R::ForComponent<Text, Graphic>("Text", +[](TypeBuilder<Text>& t) {
        t.Field("text", &Text::text).Field("font", &Text::font).Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment).Field("lineSpacing", &Text::lineSpacing)
            .Field("supportRichText", &Text::supportRichText).Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow);
    });
    R::ForComponent<Mask, Behaviour>("Mask", +[](TypeBuilder<Mask>& t) {
        t.Field("showMaskGraphic", &Mask::showMaskGraphic);
    });
    R::ForComponent<Outline, Behaviour>("Outline", +[](TypeBuilder<Outline>& t) {
        t.Field("effectColor", &Outline::effectColor).Field("effectDistance", &Outline::effectDistance);
    });
    R::ForComponent<Button, Behaviour>("Button", +[](TypeBuilder<Button>& t) {
        // Property takes a setter instead of a member address, so the template value goes through
        // SetInteractable. Because fields are applied in key order, that call comes after "colors"
        // has been set but before "targetGraphic" and "transition".
        t.Field("onClick", &Button::onClick).Property("interactable", &Button::SetInteractable)
            .Field("transition", &Button::transition).Field("colors", &Button::colors)
            .Field("targetGraphic", &Button::targetGraphic);
    });
    R::ForComponent<ScrollRect, Behaviour>("ScrollRect", +[](TypeBuilder<ScrollRect>& t) {
        t.Field("content", &ScrollRect::content).Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal).Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType).Field("elasticity", &ScrollRect::elasticity)
            .Field("inertia", &ScrollRect::inertia).Field("decelerationRate", &ScrollRect::decelerationRate);
    });

    R::ForComponent<HorizontalOrVerticalLayoutGroup, Behaviour>(
        "HorizontalOrVerticalLayoutGroup", +[](TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
            using G = HorizontalOrVerticalLayoutGroup;
            // The shared fields are listed once, on the base; the horizontal and vertical groups
            // below are registered without a list of their own.
            t.Field("padding", &G::padding).Field("spacing", &G::spacing).Field("childAlignment", &G::childAlignment)
                .Field("childControlWidth", &G::childControlWidth).Field("childControlHeight", &G::childControlHeight)
                .Field("childForceExpandWidth", &G::childForceExpandWidth)
                .Field("childForceExpandHeight", &G::childForceExpandHeight);
        });
    R::ForComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("HorizontalLayoutGroup");
    R::ForComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("VerticalLayoutGroup");
    R::ForComponent<LayoutElement, Behaviour>("LayoutElement", +[](TypeBuilder<LayoutElement>& t) {
        // The content keys drop the m_ prefix of the members. The values are written straight to
        // the members, without a setter call.
        t.Field("ignoreLayout", &LayoutElement::m_IgnoreLayout).Field("minWidth", &LayoutElement::m_MinWidth)
            .Field("minHeight", &LayoutElement::m_MinHeight).Field("preferredWidth", &LayoutElement::m_PreferredWidth)
            .Field("preferredHeight", &LayoutElement::m_PreferredHeight)
            .Field("flexibleWidth", &LayoutElement::m_FlexibleWidth)
            .Field("flexibleHeight", &LayoutElement::m_FlexibleHeight)
            .Field("layoutPriority", &LayoutElement::m_LayoutPriority);
    });
    R::ForComponent<ContentSizeFitter, Behaviour>("ContentSizeFitter", +[](TypeBuilder<ContentSizeFitter>& t) {
        t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
    });
    // Animation passes its own Reflect function where the other types pass a lambda, so its keys
    // are changed there and not in this list.
    R::ForComponent<Animation, Behaviour>("Animation", &Animation::Reflect);
    R::ForComponent<AspectRatioFitter, Behaviour>("AspectRatioFitter", +[](TypeBuilder<AspectRatioFitter>& t) {
        t.Field("aspectMode", &AspectRatioFitter::aspectMode).Field("aspectRatio", &AspectRatioFitter::aspectRatio);
    });
}

}  // namespace engine
