#pragma once
// Named float and bool parameters that drive an object's animation. Content declares which exist;
// setting or reading any other logs a warning naming it, and reads give false or 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentType.h"

class Animator;

// A parameter name a script uses over and over. The first use on an animator finds its place by name;
// later uses go straight there until that animator's parameters change (declared at creation, or one
// added), when it is found by name again. The name must outlive it (a literal).
class AnimatorParameter {
public:
    constexpr explicit AnimatorParameter(std::string_view name) : name_(name) {}
    std::string_view name() const { return name_; }

private:
    friend class Animator;
    mutable std::uint64_t revision_ = 0;  // of the animator the place was found in; 0: not yet
    mutable int index_ = -1;
    mutable bool isBool_ = false;
    std::string_view name_;
};

class Animator : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    // Declared by content before creation: the parameter names, each starting at 0 or false. Later
    // ones come through AddFloatParameter/AddBoolParameter.
    std::vector<std::string> floatParameters;
    std::vector<std::string> boolParameters;
    float speed = 1;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    void SetFloat(const AnimatorParameter& parameter, float value);
    float GetFloat(const AnimatorParameter& parameter) const;
    void SetBool(const AnimatorParameter& parameter, bool value);
    bool GetBool(const AnimatorParameter& parameter) const;

    // Scripts may declare parameters too (content normally does).
    void AddFloatParameter(std::string name, float initial = 0);
    void AddBoolParameter(std::string name, bool initial = false);

    void Awake() override;
    // The values live apart from the component: a script that reads them every frame can ask for
    // them ahead of its read.
    void FetchValues() const {
        __builtin_prefetch(floats_.data());
        __builtin_prefetch(bools_.data());
    }

private:
    int FindFloat(std::string_view name) const;
    int FindBool(std::string_view name) const;
    void WarnUnknown(std::string_view name) const;
    int Place(const AnimatorParameter& parameter, bool isBool) const;
    void Changed();

    std::vector<float> floats_;
    std::vector<char> bools_;
    // Unique among all animators and over time: a parameter's kept place is good while it matches.
    std::uint64_t revision_ = 0;
};
