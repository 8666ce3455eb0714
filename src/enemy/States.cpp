/*
 * Registers the state holder by name alone, declaring no fields.
 */
#include "enemy/States.h"

const ComponentType& States::StaticType() {
    static const ComponentType type = ComponentType::Of<States>("States");
    return type;
}
