#pragma once
// A UI text. Size markup such as "<size=35>46%</size>" is kept as written: the renderer honours it,
// and a script reading the text sees the markup.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"

class Text : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_ = Color::black();
};
