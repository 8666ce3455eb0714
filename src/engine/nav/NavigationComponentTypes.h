#pragma once
// Adds the navigation agent and the first-person player body to a registry, so scene files can name them.
class ComponentRegistry;

void RegisterNavigationComponents(ComponentRegistry& registry);
