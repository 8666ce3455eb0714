/*
 * Flattens the canvases' object trees into a list of screen rectangles and answers presses from
 * that same list. Build sorts the canvases and works out each one's canvas-to-pixel map; Visit
 * then walks down the tree, resolving anchors against the parent's rectangle and folding scales
 * into the map. ButtonAt sees the scene as of the last Build. The list holds plain pointers, so
 * Build must run again after objects are destroyed and before the list is used.
 */
#include "engine/render/UiLayout.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "platform/UI.h"

namespace {
// The canvas is not checked for null: the sort passes just objects that Build found to have one.
int SortingOrder(const GameObject* canvas) { return canvas->GetComponent<Canvas>()->sortingOrder; }

template <class T>
T* Enabled(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->enabled() ? component : nullptr;
}
}  // namespace

void UiLayout::Build(const Engine& engine, int screenWidth, int screenHeight) {
    elements_.clear();
    canvases_.clear();
    screenHeight_ = screenHeight;
    for (GameObject* object : engine.objects())
        if (object->activeInHierarchy() && object->GetComponent<Canvas>()) canvases_.push_back(object);
    // Stable, so canvases of equal order keep the engine's object order and do not swap from frame
    // to frame.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const GameObject* a, const GameObject* b) { return SortingOrder(a) < SortingOrder(b); });
    for (GameObject* canvasObject : canvases_) {
        const Vector3 reference = canvasObject->GetComponent<Canvas>()->referenceResolution;
        const float refW = reference.x > 0 ? reference.x : 1280, refH = reference.y > 0 ? reference.y : 720;
        // The smaller ratio makes the whole canvas fit. A 1280x720 canvas on a 1600x720 screen
        // gets min(1.25, 1) = 1 and a margin of 160 pixels left and right.
        const float unit = std::min(static_cast<float>(screenWidth) / refW, static_cast<float>(screenHeight) / refH);
        // Canvas (0, 0) is its bottom-left corner; the screen's y runs the other way.
        const Map map{unit, -unit, (static_cast<float>(screenWidth) - refW * unit) / 2,
                      static_cast<float>(screenHeight) - (static_cast<float>(screenHeight) - refH * unit) / 2};
        Visit(*canvasObject, 0, 0, refW, refH, map, unit);
    }
}

// The rectangle, map and unit are passed by value, so changes reach the object's children but not
// its siblings. An object without a RectTransform hands its parent's rectangle on.
void UiLayout::Visit(GameObject& object, float x0, float y0, float w, float h, Map map, float unit) {
    if (!object.activeInHierarchy()) return;
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        const float ax0 = x0 + w * rt->anchorMin.x, ax1 = x0 + w * rt->anchorMax.x;
        const float ay0 = y0 + h * rt->anchorMin.y, ay1 = y0 + h * rt->anchorMax.y;
        // sizeDelta adds to the span between the anchors: in a parent 1000 wide, anchors 0 to 1
        // with -100 give 900, while equal anchors make it the full size.
        const float nw = ax1 - ax0 + rt->sizeDelta.x, nh = ay1 - ay0 + rt->sizeDelta.y;
        // The pivot point sits at the same fraction of the anchor span and of the rectangle. In
        // that example a pivot of 0.5 gives px = 500 and a left edge of 500 - 450 = 50.
        const float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x;
        const float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y;
        x0 = px - nw * rt->pivot.x;
        y0 = py - nh * rt->pivot.y;
        w = nw;
        h = nh;
        // Scaling about the pivot: canvas point c goes to pivot + s * (c - pivot).
        const Vector3 s = object.transform().localScale();
        // The offset keeps the pivot in place: with sx 1.5, tx 0, px 100 and scale 2 the map
        // becomes 3 and -150, and point 100 still lands on 150.
        map = {map.sx * s.x, map.sy * s.y, map.tx + map.sx * px * (1 - s.x), map.ty + map.sy * py * (1 - s.y)};
        unit *= s.y;
    }
    UiElement element;
    element.object = &object;
    element.image = Enabled<Image>(object);
    element.text = Enabled<Text>(object);
    element.button = Enabled<Button>(object);
    if (element.image || element.text || element.button) {
        const float sx0 = x0 * map.sx + map.tx, sx1 = (x0 + w) * map.sx + map.tx;
        const float sy0 = y0 * map.sy + map.ty, sy1 = (y0 + h) * map.sy + map.ty;
        // sy is negative unless a scale flips it, so the corners are put in order here; Contains
        // needs a positive width and height.
        element.rect = {std::min(sx0, sx1), std::min(sy0, sy1), std::abs(sx1 - sx0), std::abs(sy1 - sy0)};
        element.pixelsPerUnit = unit;
        elements_.push_back(element);
    }
    for (GameObject* child : object.children()) Visit(*child, x0, y0, w, h, map, unit);
}

// Pictures catch presses as they do on the phone: a panel drawn over a button shields it, and a press
// on a button's own picture (its icon, say) belongs to the button.
Button* UiLayout::ButtonAt(float x, float y) const {
    // Runs backwards because later elements are drawn on top. Elements with text alone are passed
    // over, so a label does not block what lies under it.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if ((!it->image && !it->button) || !it->rect.Contains(x, y)) continue;
        // Climbs from the element itself to the nearest enabled button. If that one is not
        // interactable the search ends with null, without trying buttons further up.
        for (GameObject* object = it->object; object; object = object->parent())
            if (Button* button = Enabled<Button>(*object)) return button->interactable ? button : nullptr;
        return nullptr;
    }
    return nullptr;
}
