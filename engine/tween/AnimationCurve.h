#pragma once
// A curve of keys with tangents, evaluated by cubic Hermite interpolation between
// keys; outside the keys it clamps, loops or ping-pongs.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;  // slope (value per time); infinite = step
    Keyframe() = default;
    Keyframe(float t, float v, float in = 0.f, float out = 0.f) : time(t), value(v), inTangent(in), outTangent(out) {}
};

enum class CurveWrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve with flat ends between two keys.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;
    // Inserts a key in time order; returns its index, or -1 when a key has that time already.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    void MoveKey(int index, const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return _keys; }
    void set_keys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(_keys.size()); }

    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
