/*
 * Passes the type description of each service component to a registry, one Add call per component.
 * The StaticType functions do the describing, so field names and limits are changed in the
 * component's own code, not here.
 */
#include "engine/services/ServiceComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Environment.h"
#include "platform/Flashlight.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEmitter.h"
#include "platform/UI.h"

// A new service component needs its header included above and its own line here.
void RegisterServiceComponents(ComponentRegistry& registry) {
    registry.Add(RectTransform::StaticType());
    registry.Add(Canvas::StaticType());
    registry.Add(Image::StaticType());
    registry.Add(Text::StaticType());
    registry.Add(Button::StaticType());
    registry.Add(AudioSource::StaticType());
    registry.Add(Animator::StaticType());
    registry.Add(MeshRenderer::StaticType());
    registry.Add(Light::StaticType());
    registry.Add(Environment::StaticType());
    registry.Add(Flashlight::StaticType());
    registry.Add(Camera::StaticType());
    registry.Add(ParticleEmitter::StaticType());
    registry.Add(AnimationClips::StaticType());
}
