/*
 * Start applies the configured state once to the object; the default, false, switches it off.
 */
#include "world/setActiveOnAwake.h"

const ComponentType& setActiveOnAwake::StaticType() {
    static const ComponentType type =
        ComponentType::Of<setActiveOnAwake>("setActiveOnAwake").Field<&setActiveOnAwake::active>("active");
    return type;
}

void setActiveOnAwake::Start() { gameObject().SetActive(active); }
