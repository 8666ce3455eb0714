/*
 * Switches two floor objects when the player enters, the new one on before the old one goes off;
 * leaving changes nothing, so the way back needs another trigger with the fields swapped.
 */
#include "world/toggleFloorLights.h"

#include "platform/Collider.h"

const ComponentType& toggleFloorLights::StaticType() {
    static const ComponentType type = ComponentType::Of<toggleFloorLights>("toggleFloorLights")
                                          .Field<&toggleFloorLights::floorToActivate>("floorToActivate")
                                          .Field<&toggleFloorLights::floorToDeactivate>("floorToDeactivate");
    return type;
}

void toggleFloorLights::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    floorToActivate->SetActive(true);
    floorToDeactivate->SetActive(false);
}
