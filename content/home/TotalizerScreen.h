#pragma once
// The treasure event's progress counter on the home screen: the bar, the milestone
// templates (a plain one and a fancy one, each locked, pulsing when reached, collected)
// and the burst of held points flying into the bar. Starts hidden; the home shows it
// while the event is on.
namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace content {

// `rankTarget`: where the experience of a collected milestone flies (the rank widget).
engine::GameObject* BuildTotalizer(engine::Transform* canvas, engine::RectTransform* rankTarget);

}  // namespace content
