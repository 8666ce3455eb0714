#pragma once
// Adds the physics components (colliders, the character controller, rigid bodies) to a registry, so
// scene files can name them.
class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);
