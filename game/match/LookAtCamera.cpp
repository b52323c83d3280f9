/*
 * Turns the object in LateUpdate along the direction from the main camera to it, looking for the
 * camera again until there is one.
 */
#include "game/match/LookAtCamera.h"

#include "engine/render/Camera.h"

using namespace engine;

void LookAtCamera::Awake() {
    if (Camera* cam = Camera::main()) mainCamera = cam->transform();
    myTransform = transform();
}

void LookAtCamera::LateUpdate() {
    if (!mainCamera) {
        // The camera may come with a scene loaded after this object.
        if (Camera* cam = Camera::main()) mainCamera = cam->transform();
        if (!mainCamera) return;
    }
    Transform* self = myTransform.get();
    if (!self) return;
    const Vector3 away = self->position() - mainCamera->position();
    // At the camera's own position the direction has no length, so the last rotation is kept.
    if (Vec3::SqrMagnitude(away) > 0) self->set_rotation(Quat::LookRotation(away));
}
