#pragma once
// The animator stand-in: a controller of named states, each a small procedural motion of
// the animator's transform (bob, sway, tilt, spin, a move and a scale over a set time),
// with parameters (bools, floats, integers, triggers) that drive transitions, callbacks
// when a state is entered and named events at set times of a state.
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

// A named event raised once when a state has played for `time` seconds.
struct AnimatorEvent {
    float time = 0;
    std::string name;
};

struct AnimatorState {
    std::string name;
    float bobHeight = 0;       // up and down, world units
    float bobRate = 0;         // bobs per second
    float swayDegrees = 0;     // side to side about the forward axis
    float tiltDegrees = 0;     // a fixed lean about the right axis
    float spinDegreesPerSecond = 0;
    // Moves from the rest pose by `moveBy` and scales it by `scaleTo` over `moveSeconds`,
    // then holds there (0 seconds: no move, no scale).
    Vector3 moveBy{0};
    float scaleTo = 1;
    float moveSeconds = 0;
    std::vector<AnimatorEvent> events;  // in time order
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
    // Raised with the event's name when the state playing reaches an event's time.
    Event<const std::string&> OnEvent;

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
    size_t _eventsRaised = 0;  // of the current state's events
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    std::map<std::string, bool> _triggers;
    // The pose the motions are added to: the transform's local pose when it woke.
    Vector3 _restPosition{0};
    Quaternion _restRotation{1, 0, 0, 0};
    Vector3 _restScale{1};
};

}  // namespace engine
