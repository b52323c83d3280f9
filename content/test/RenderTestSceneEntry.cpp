// The render test scene in the build list (tests and --screenshot checks load it by name).
#include "content/BuildList.h"
#include "content/test/RenderTestScene.h"

namespace content {
static SceneEntry renderTestScene(RenderTestScene::BUILD_INDEX, "RenderTest",
                                  [](engine::Scene&) { RenderTestScene::Build(); });
}  // namespace content
