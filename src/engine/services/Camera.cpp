#include "platform/Camera.h"

#include <algorithm>

const ComponentType& Camera::StaticType() {
    static const ComponentType type = ComponentType::Of<Camera>("Camera")
                                          .Field<&Camera::depth>("depth")
                                          .Field<&Camera::fieldOfView>("fieldOfView")
                                          .Field<&Camera::near>("near")
                                          .Field<&Camera::far>("far");
    return type;
}

// A zero near plane or a far plane in front of it would break the depth buffer.
void Camera::Awake() {
    fieldOfView = std::clamp(fieldOfView, 1.0f, 170.0f);
    near = std::max(near, 0.001f);
    far = std::max(far, near * 2);
}
