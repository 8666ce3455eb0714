#include "world/FootStepEntity.h"

const ComponentType& FootStepEntity::StaticType() {
    static const ComponentType type = ComponentType::Of<FootStepEntity>("FootStepEntity")
                                          .Field<&FootStepEntity::GlowTexture>("GlowTexture")
                                          .Field<&FootStepEntity::NormalTexture>("NormalTexture")
                                          .Method<&FootStepEntity::Glow>("Glow")
                                          .Method<&FootStepEntity::Normalize>("Normalize");
    return type;
}

// The material is taken on creation as well: the trail, higher in the hierarchy, starts before its
// footprints and lights the first one at once.
void FootStepEntity::Awake() { renderer_ = gameObject().GetComponent<MeshRenderer>(); }
void FootStepEntity::Start() { renderer_ = gameObject().GetComponent<MeshRenderer>(); }

void FootStepEntity::Glow() { mainMaterial().SetMainTexture(GlowTexture); }
void FootStepEntity::Normalize() { mainMaterial().SetMainTexture(NormalTexture); }
