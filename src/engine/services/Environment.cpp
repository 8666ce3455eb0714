/*
 * Holds ambient, fog and exposure values, brings fog and exposure into range on Awake, and numbers
 * each enable from a counter shared by all environments.
 */
#include "platform/Environment.h"

#include <algorithm>

namespace {
unsigned g_enableCount = 0;
}

const ComponentType& Environment::StaticType() {
    static const ComponentType type = ComponentType::Of<Environment>("Environment")
                                          .Field<&Environment::ambient>("ambient")
                                          .Field<&Environment::fogColor>("fogColor")
                                          .Field<&Environment::fogStart>("fogStart")
                                          .Field<&Environment::fogEnd>("fogEnd")
                                          .Field<&Environment::exposure>("exposure");
    return type;
}

// Fog that ends before it starts would divide by zero or invert; keep a metre between them.
void Environment::Awake() {
    fogStart = std::max(fogStart, 0.0f);
    // Uses the fogStart just corrected, so the order matters: -5 and -2 become 0 and 1.
    fogEnd = std::max(fogEnd, fogStart + 1);
    exposure = std::max(exposure, 0.0f);
}

// Enabling again takes a new, higher number, so the highest enabledOrder_ marks the latest
// enabled.
void Environment::OnEnable() { enabledOrder_ = ++g_enableCount; }
