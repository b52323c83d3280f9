/*
 * Loads the boot scene when no ABTestLoader exists yet, and otherwise destroys its own object.
 */
#include "game/foundation/PreloadCheck.h"

#include "engine/core/Scene.h"
#include "game/foundation/ABTestLoader.h"

void PreloadCheck::Awake() {
    if (!ABTestLoader::Instance()) engine::SceneManager::LoadScene(BOOT_SCENE_INDEX);
    else engine::GameObject::Destroy(gameObject());
}
