#pragma once
// The news screens on the home scene's canvas: the button with its badge, the popup
// and the template of its list entries.
namespace engine {
class Transform;
}

namespace content {

// Builds them under `canvas`; the button starts hidden until the home screen shows it.
void BuildNewsScreens(engine::Transform* canvas);

}  // namespace content
