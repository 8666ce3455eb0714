/*
 * Stores named float and bool parameters, with the names in floatParameters and boolParameters and
 * the values in floats_ and bools_ at the same index. Calls taking a string search the names each
 * time; calls taking an AnimatorParameter go through Place, which keeps the found index inside
 * that parameter object. Awake and the Add methods end in Changed, which gives this animator a new
 * revision and so makes the kept indexes stale. Reading or writing an unknown name logs a warning,
 * and a read then gives 0 or false.
 */
#include "platform/Animator.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"

const ComponentType& Animator::StaticType() {
    static const ComponentType type = ComponentType::Of<Animator>("Animator")
                                          .Field<&Animator::floatParameters>("floatParameters")
                                          .Field<&Animator::boolParameters>("boolParameters")
                                          .Field<&Animator::speed>("speed");
    return type;
}

namespace {
// One counter for every animator: no two Changed calls hand out the same number, so an index kept
// for one animator is not mistaken for another's.
std::uint64_t g_lastRevision = 0;
}

// Content has set the names by now; each parameter starts at 0 or false.
void Animator::Awake() {
    // resize fills only the missing slots, so a value stored by AddFloatParameter or
    // AddBoolParameter before this point survives.
    floats_.resize(floatParameters.size(), 0.0f);
    bools_.resize(boolParameters.size(), 0);
    Changed();
}

// Counts up before storing, so the first revision is 1 and 0 stays free for "not set up yet",
// which Place never takes as a match.
void Animator::Changed() { revision_ = ++g_lastRevision; }

int Animator::Place(const AnimatorParameter& parameter, bool isBool) const {
    // The kind is compared too, because index 1 among the floats says nothing about the bools. A
    // miss is kept as -1 like any index: later calls skip the search but still warn.
    if (revision_ != 0 && parameter.revision_ == revision_ && parameter.isBool_ == isBool) return parameter.index_;
    parameter.index_ = isBool ? FindBool(parameter.name_) : FindFloat(parameter.name_);
    parameter.isBool_ = isBool;
    parameter.revision_ = revision_;
    return parameter.index_;
}

int Animator::FindFloat(std::string_view name) const {
    // Stops at the shorter list, so an index found here is good for both. A name whose value slot
    // has not been made yet counts as unknown.
    for (std::size_t i = 0; i < floatParameters.size() && i < floats_.size(); ++i)
        if (floatParameters[i] == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindBool(std::string_view name) const {
    for (std::size_t i = 0; i < boolParameters.size() && i < bools_.size(); ++i)
        if (boolParameters[i] == name) return static_cast<int>(i);
    return -1;
}

void Animator::WarnUnknown(std::string_view name) const {
    Log::Warning("Animator on '" + gameObject().name() + "' has no parameter '" + std::string(name) + "'");
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = FindFloat(name);
    if (i < 0) return WarnUnknown(name);
    floats_[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = FindFloat(name);
    if (i < 0) {
        WarnUnknown(name);
        return 0;
    }
    return floats_[static_cast<std::size_t>(i)];
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = FindBool(name);
    if (i < 0) return WarnUnknown(name);
    bools_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = FindBool(name);
    if (i < 0) {
        WarnUnknown(name);
        return false;
    }
    return bools_[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetFloat(const AnimatorParameter& parameter, float value) {
    const int i = Place(parameter, false);
    if (i < 0) return WarnUnknown(parameter.name_);
    floats_[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(const AnimatorParameter& parameter) const {
    const int i = Place(parameter, false);
    if (i < 0) {
        WarnUnknown(parameter.name_);
        return 0;
    }
    return floats_[static_cast<std::size_t>(i)];
}

void Animator::SetBool(const AnimatorParameter& parameter, bool value) {
    const int i = Place(parameter, true);
    if (i < 0) return WarnUnknown(parameter.name_);
    bools_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(const AnimatorParameter& parameter) const {
    const int i = Place(parameter, true);
    if (i < 0) {
        WarnUnknown(parameter.name_);
        return false;
    }
    return bools_[static_cast<std::size_t>(i)] != 0;
}

// Floats and bools are searched apart, so one name may exist as both. Asking here logs no warning.
bool Animator::HasParameter(std::string_view name) const { return FindFloat(name) >= 0 || FindBool(name) >= 0; }

void Animator::AddFloatParameter(std::string name, float initial) {
    // A parameter that already has its slot keeps its current value, and `initial` is ignored.
    if (FindFloat(name) >= 0) return;
    // Brings the values level with the names before both grow by one. With two content names and
    // no slots yet, floats_ first becomes 2 long, so the new value lands at index 2 beside its
    // name.
    floats_.resize(floatParameters.size(), 0.0f);
    floatParameters.push_back(std::move(name));
    floats_.push_back(initial);
    Changed();
}

void Animator::AddBoolParameter(std::string name, bool initial) {
    if (FindBool(name) >= 0) return;
    bools_.resize(boolParameters.size(), 0);
    boolParameters.push_back(std::move(name));
    bools_.push_back(initial ? 1 : 0);
    Changed();
}
