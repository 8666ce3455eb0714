#pragma once
// Adds the engine's own content components (UI, audio, animator, renderer) to a registry, so scene
// files can name them.
class ComponentRegistry;

void RegisterServiceComponents(ComponentRegistry& registry);
