#pragma once
// The animator stand-in: a controller of named states, each a small procedural motion of
// the animator's transform (bob, sway, tilt, spin), with parameters (bools, floats,
// integers, triggers) that drive transitions and callbacks when a state is entered.
// It plays only while enabled and, with cullWhenInvisible, while a renderer under it is
// in the main camera's view (renderers whose visibility something listens to).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class MeshRenderer;

struct AnimatorState {
    std::string name;
    float bobHeight = 0;       // up and down, world units
    float bobRate = 0;         // bobs per second
    float swayDegrees = 0;     // side to side about the forward axis
    float tiltDegrees = 0;     // a fixed lean about the right axis
    float spinDegreesPerSecond = 0;
};

struct AnimatorTransition {
    std::string from;     // empty: from any state
    std::string to;
    std::string trigger;  // fires on this trigger, or
    std::string boolParameter;  // while this bool has `boolValue`
    bool boolValue = true;
};

struct AnimatorController {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    const AnimatorState* Find(const std::string& state) const;
};

class Animator : public Behaviour {
public:
    bool cullWhenInvisible = true;
    // Raised with the state's name each time a state is entered.
    Event<const std::string&> OnStateEnter;

    static int StringToHash(const std::string& name);

    // Plays a controller from its default state; none stops and leaves the pose as it is.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }
    void Play(const std::string& state);
    const std::string& CurrentState() const { return _state; }
    float StateTime() const { return _stateTime; }

    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { _floats[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v) { _ints[name] = v; }
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { _triggers.erase(name); }

    // Whether it would play this frame (enabled, and visible when it culls).
    bool IsPlaying() const;

    void Awake() override;
    void Update() override;
    // Advances the state time and poses the transform.
    void Step(float dt);

private:
    void Evaluate();
    void Pose();
    std::shared_ptr<const AnimatorController> _controller;
    std::string _state;
    float _stateTime = 0;
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    std::map<std::string, bool> _triggers;
    // The pose the motions are added to: the transform's local pose when it woke.
    Vector3 _restPosition{0};
    Quaternion _restRotation{1, 0, 0, 0};
};

}  // namespace engine
