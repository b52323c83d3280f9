// Stand-in boot and home scenes until the start-up lands: the boot scene loads the home scene.
#include "content/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace {
class PlaceholderBoot : public engine::MonoBehaviour {
public:
    void Start() override { engine::SceneManager::LoadSceneAsync(1); }
};
content::SceneEntry boot(0, "Boot", [](engine::Scene&) { engine::GameObject::Create("Boot")->AddComponent<PlaceholderBoot>(); });
content::SceneEntry home(1, "Home", [](engine::Scene&) { engine::GameObject::Create("Home"); });
}  // namespace
