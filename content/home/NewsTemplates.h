#pragma once
// The news screens on the home scene's canvas: the button with its badge, the popup
// and the template of its list entries.
namespace engine {
class GameObject;
class Transform;
}

namespace content {

// Builds them under `canvas`; the button starts hidden until the home screen shows it.
// Builds the news button, hidden, and its popup; returns the button for the home to show.
engine::GameObject* BuildNewsScreens(engine::Transform* canvas);

}  // namespace content
