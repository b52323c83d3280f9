#pragma once
// The skin banner at the top of a screen (home and every mode scene).
namespace engine {
class Transform;
}
namespace content::screens {
void AddSkinBanner(engine::Transform* canvas);
}
