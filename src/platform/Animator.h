#pragma once
// Named float and bool parameters that drive an object's animation. Content declares which exist;
// setting or reading any other logs a warning naming it, and reads give false or 0.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentType.h"

class Animator : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    // Declared by content: the parameter names, each starting at 0 or false.
    std::vector<std::string> floatParameters;
    std::vector<std::string> boolParameters;
    float speed = 1;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Scripts may declare parameters too (content normally does).
    void AddFloatParameter(std::string name, float initial = 0);
    void AddBoolParameter(std::string name, bool initial = false);

    void Awake() override;

private:
    int FindFloat(std::string_view name) const;
    int FindBool(std::string_view name) const;
    void WarnUnknown(std::string_view name) const;

    std::vector<float> floats_;
    std::vector<char> bools_;
};
