// UI element declarations and their few rules; drawing belongs to the renderer.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"

// The description is built on the first call and kept in a function-local static, so later calls
// return the same object and the reference stays valid until the program exits. The other
// StaticType functions here work the same way.
const ComponentType& RectTransform::StaticType() {
    static const ComponentType type = ComponentType::Of<RectTransform>("RectTransform")
                                          .Field<&RectTransform::anchorMin>("anchorMin")
                                          .Field<&RectTransform::anchorMax>("anchorMax")
                                          .Field<&RectTransform::pivot>("pivot")
                                          .Field<&RectTransform::anchoredPosition>("anchoredPosition")
                                          .Field<&RectTransform::sizeDelta>("sizeDelta");
    return type;
}

// Reads through to the transform and keeps no copy here, so a scale written directly to that
// transform is what this returns.
Vector3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(Vector3 scale) { transform().SetLocalScale(scale); }

const ComponentType& Canvas::StaticType() {
    static const ComponentType type = ComponentType::Of<Canvas>("Canvas")
                                          .Field<&Canvas::referenceResolution>("referenceResolution")
                                          .Field<&Canvas::sortingOrder>("sortingOrder");
    return type;
}

const ComponentType& Image::StaticType() {
    // The member pointers are checked by the compiler but the strings are not: renaming
    // fillAmount_ breaks the build here, while a mistyped "fillAmount" would still compile.
    static const ComponentType type = ComponentType::Of<Image>("Image")
                                          .Field<&Image::color_>("color")
                                          .Field<&Image::fillAmount_>("fillAmount")
                                          .Field<&Image::sprite_>("sprite");
    return type;
}

const ComponentType& Text::StaticType() {
    static const ComponentType type = ComponentType::Of<Text>("Text")
                                          .Field<&Text::text_>("text")
                                          .Field<&Text::fontSize_>("fontSize")
                                          .Field<&Text::color_>("color");
    return type;
}

const ComponentType& Button::StaticType() {
    static const ComponentType type = ComponentType::Of<Button>("Button")
                                          .Field<&Button::onClick>("onClick")
                                          .Field<&Button::interactable>("interactable");
    return type;
}

// The result tells whether the press was accepted, not whether a listener was attached. A disabled
// or inactive button returns false and leaves onClick alone.
bool Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Nothing of the button is read after the listeners return, so the result does not depend on
    // what they changed.
    onClick.Invoke();
    return true;
}
