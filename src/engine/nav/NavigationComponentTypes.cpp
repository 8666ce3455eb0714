/*
 * Hands the registry the static type of each navigation component; a new component type needs its
 * line here.
 */
#include "engine/nav/NavigationComponentTypes.h"

#include "engine/content/ComponentRegistry.h"
#include "platform/FirstPersonController.h"
#include "platform/NavMeshAgent.h"

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Add(NavMeshAgent::StaticType());
    registry.Add(FirstPersonController::StaticType());
}
