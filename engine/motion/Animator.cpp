/*
 * Plays a controller's states as procedural motion of the transform. An Update that IsPlaying
 * allows calls Step, which adds to the state time, poses the transform and then raises the named
 * events that have come due. SetBool and SetTrigger run Evaluate at once, and a transition that
 * fires goes through Play, which restarts the time and the events. Awake has to run before the
 * first pose, since poses are built on the rest pose it stores.
 */
#include "engine/motion/Animator.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

const AnimatorState* AnimatorController::Find(const std::string& state) const {
    for (const AnimatorState& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

int Animator::StringToHash(const std::string& name) { return static_cast<int>(std::hash<std::string>{}(name)); }

void Animator::Awake() {
    _restPosition = transform()->localPosition();
    _restRotation = transform()->localRotation();
    _restScale = transform()->localScale();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    if (_controller) Play(_controller->defaultState);
}

void Animator::Play(const std::string& state) {
    if (!_controller || !_controller->Find(state)) return;
    _state = state;
    _stateTime = 0;
    _eventsRaised = 0;
    OnStateEnter.Invoke(_state);
}

void Animator::SetBool(const std::string& name, bool v) {
    _bools[name] = v;
    Evaluate();
}
bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.f : it->second;
}
int Animator::GetInteger(const std::string& name) const {
    auto it = _ints.find(name);
    return it == _ints.end() ? 0 : it->second;
}
void Animator::SetTrigger(const std::string& name) {
    _triggers[name] = true;
    Evaluate();
}

void Animator::Evaluate() {
    if (!_controller) return;
    // The first transition in list order that fires wins, and one call takes at most one. A
    // trigger that suits no transition from the current state stays set and is tried again at the
    // next SetBool or SetTrigger.
    for (const AnimatorTransition& t : _controller->transitions) {
        if (!t.from.empty() && t.from != _state) continue;
        if (t.to == _state) continue;
        bool fire = false;
        if (!t.trigger.empty()) {
            auto it = _triggers.find(t.trigger);
            if (it != _triggers.end()) {
                _triggers.erase(it);  // a trigger is used up by the transition it fires
                fire = true;
            }
        } else if (!t.boolParameter.empty()) {
            // A bool that was never set reads as false, so a transition with boolValue false can
            // fire without it.
            fire = GetBool(t.boolParameter) == t.boolValue;
        }
        if (fire) {
            Play(t.to);
            return;
        }
    }
}

bool Animator::IsPlaying() const {
    if (!isActiveAndEnabled() || !_controller) return false;
    if (!cullWhenInvisible) return true;
    // Only renderers with a visibility listener are followed by the visibility pass; with
    // none under it the animator cannot tell and plays.
    bool tracked = false;
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>()) {
        if (r->isVisible()) return true;
        tracked = tracked || r->wantsVisibilityEvents();
    }
    return !tracked;
}

void Animator::Update() {
    if (IsPlaying()) Step(Time::deltaTime());
}

void Animator::Step(float dt) {
    _stateTime += dt;
    Pose();
    // A handler may play another state: the events of the new state wait for its time.
    const std::string state = _state;
    while (_controller && _state == state) {
        const AnimatorState* s = _controller->Find(_state);
        if (!s || _eventsRaised >= s->events.size() || s->events[_eventsRaised].time > _stateTime) break;
        // The index moves on before the call, so that a Play in the handler can put it back to 0.
        // The name is copied because a handler may swap the controller and free this state.
        const std::string name = s->events[_eventsRaised++].name;
        OnEvent.Invoke(name);
    }
}

void Animator::Pose() {
    const AnimatorState* s = _controller ? _controller->Find(_state) : nullptr;
    if (!s) return;
    // At bobRate 1 the bob peaks at 0.25 s and again at 0.75 s, because its sine loses its sign;
    // the sway keeps the sign and swings to both sides.
    const float phase = _stateTime * s->bobRate * 2.f * Mathf::PI;
    const float bob = s->bobHeight * std::abs(std::sin(phase));
    const float sway = s->swayDegrees * std::sin(phase);
    // With moveSeconds 2 and scaleTo 3, at 0.5 s the share is 0.25 and the scale factor is 1 + 2 *
    // 0.25 = 1.5.
    const float move = s->moveSeconds > 0 ? std::min(_stateTime / s->moveSeconds, 1.f) : 0.f;
    transform()->set_localPosition(_restPosition + Vector3(0, bob, 0) + s->moveBy * move);
    if (s->moveSeconds > 0) transform()->set_localScale(_restScale * (1.f + (s->scaleTo - 1.f) * move));
    transform()->set_localRotation(_restRotation *
                                   Quat::Euler(s->tiltDegrees, s->spinDegreesPerSecond * _stateTime, sway));
}

}  // namespace engine
