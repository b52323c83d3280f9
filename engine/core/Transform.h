#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale in a parent/children hierarchy. World values are
// cached and recomputed lazily after a write to this transform or an ancestor.
class Transform : public Component {
public:
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void set_parent(Transform* p) { SetParent(p, true); }
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children.at(i); }
    Transform* Find(const std::string& childName) const;  // direct children, or a "a/b" path
    Transform* root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;  // true for itself too

    Vector3 localPosition() const { return _localPosition; }
    void set_localPosition(const Vector3& p);
    Quaternion localRotation() const { return _localRotation; }
    void set_localRotation(const Quaternion& q);
    Vector3 localScale() const { return _localScale; }
    void set_localScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void set_localEulerAngles(const Vector3& e);

    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void set_eulerAngles(const Vector3& e);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void set_forward(const Vector3& f);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Rotate(const Vector3& axis, float degrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vec3::up) { LookAt(target->position(), worldUp); }

    // Set by every write to this transform or an ancestor; readers clear it.
    bool hasChanged = true;
    // Increases on every change of the world pose of this transform (own or inherited).
    uint64_t version() const { return _version; }

    // One engine module (physics) may listen to world-pose changes of the transforms it
    // mirrors: a transform with listener data calls the listener on every such change,
    // so the module never has to poll transforms that did not move.
    using PoseListener = void (*)(Transform* t, void* data);
    static void SetPoseListener(PoseListener fn);
    void set_poseListenerData(void* data) { _poseListenerData = data; }
    void* poseListenerData() const { return _poseListenerData; }

private:
    friend class GameObject;
    void MarkDirty();
    void UpdateWorld() const;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};

    mutable bool _dirty = true;
    mutable Matrix4x4 _world{1};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    uint64_t _version = 1;
    void* _poseListenerData = nullptr;
};

}  // namespace engine
