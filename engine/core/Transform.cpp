/*
 * Stores each node's local pose and derives its world pose from the parent chain on demand. The
 * pose setters convert world input into the parent's space and end in MarkDirty, which flags the
 * whole subtree. Readers go through UpdateWorld, which asks the parent for its matrix first, so
 * the recomputation climbs as far as there are stale ancestors. SetParent also keeps child lists,
 * scene roots and active state in step with the new link.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

static Transform::PoseListener s_poseListener = nullptr;
void Transform::SetPoseListener(PoseListener fn) { s_poseListener = fn; }

// The walk does not stop at children that are already dirty, because their version and listener
// must register each change. The listener runs after this node is flagged but before its children
// are, so it can read this node's new pose while the children's caches may still hold old ones.
void Transform::MarkDirty() {
    hasChanged = true;
    ++_version;
    _dirty = true;
    if (_poseListenerData && s_poseListener) s_poseListener(this, _poseListenerData);
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    // Applied to a point, the product scales first, then rotates, then translates.
    Matrix4x4 local = glm::translate(Matrix4x4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(Matrix4x4(1), _localScale);
    if (_parent) {
        _world = _parent->localToWorldMatrix() * local;
        // Rotation is composed from quaternions rather than read back from the matrix, whose
        // columns also carry scale.
        _worldRotation = _parent->rotation() * _localRotation;
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _world;
}
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::set_localPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::set_localRotation(const Quaternion& q) {
    // Normalizing stops rounding errors from building up over many small rotations.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::set_localScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}
Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(_localRotation); }
void Transform::set_localEulerAngles(const Vector3& e) { set_localRotation(Quat::Euler(e)); }

Vector3 Transform::position() const {
    if (!_parent) return _localPosition;
    // The fourth column of the matrix is the translation.
    return Vector3(localToWorldMatrix()[3]);
}
void Transform::set_position(const Vector3& p) {
    if (!_parent) {
        set_localPosition(p);
        return;
    }
    // For an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
    set_localPosition(_parent->InverseTransformPoint(p));
}
Quaternion Transform::rotation() const {
    if (!_parent) return _localRotation;
    UpdateWorld();
    return _worldRotation;
}
void Transform::set_rotation(const Quaternion& q) {
    if (!_parent) {
        set_localRotation(q);
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left.
    set_localRotation(glm::inverse(_parent->rotation()) * q);
}
Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
void Transform::set_eulerAngles(const Vector3& e) { set_rotation(Quat::Euler(e)); }
// Multiplies local scales axis by axis up to the root, so 2 under 3 gives 6. Rotations between the
// levels are ignored, which makes the result approximate when a rotated child sits under a
// non-uniform scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}
// Goes through both setters, so the version rises by two and a pose listener is called twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_rotation(q);
    set_position(p);
}

Vector3 Transform::forward() const { return rotation() * Vec3::forward; }
Vector3 Transform::right() const { return rotation() * Vec3::right; }
Vector3 Transform::up() const { return rotation() * Vec3::up; }
void Transform::set_forward(const Vector3& f) { set_rotation(Quat::LookRotation(f, Vec3::up)); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
// Directions are only rotated and keep their length. TransformVector also applies scale, and
// TransformPoint applies scale and translation.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

void Transform::Translate(const Vector3& d, bool worldSpace) {
    set_position(position() + (worldSpace ? d : TransformDirection(d)));
}
void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Quat::Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace) set_rotation(q * rotation());
    else set_localRotation(_localRotation * q);
}
void Transform::Rotate(const Vector3& axis, float degrees, bool worldSpace) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (worldSpace) set_rotation(q * rotation());
    else set_localRotation(_localRotation * q);
}
void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (Vec3::SqrMagnitude(d) < 1e-12f) return;
    set_rotation(Quat::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

// Each pass resolves one path part among the direct children, and the first child with that name
// wins. For "a/b" there is no return to a second child named "a" when the first has no "b"; the
// result is then null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next || slash == std::string::npos) return const_cast<Transform*>(next);
        cur = next;
        start = slash + 1;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}
void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the size is the last valid insert position: with 3 siblings,
    // index 9 becomes 2. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose must be read before the links change, since it depends on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject* go = gameObject();
    if (_parent) {
        auto& s = _parent->_children;
        s.erase(std::find(s.begin(), s.end(), this));
    } else if (go->_scene) {
        go->_scene->RemoveRoot(go);
    }
    _parent = newParent;
    if (_parent) {
        _parent->_children.push_back(this);
        if (go->_scene != _parent->gameObject()->_scene) go->MoveToScene(_parent->gameObject()->_scene);
    } else if (go->_scene) {
        go->_scene->AddRoot(go);
    }
    // The fields are written directly instead of through the setters, so the single MarkDirty
    // below sends one notification for the whole move.
    if (worldPositionStays) {
        _dirty = true;
        if (_parent) {
            _localPosition = _parent->InverseTransformPoint(wp);
            _localRotation = glm::normalize(glm::inverse(_parent->rotation()) * wr);
            Vector3 ps = _parent->lossyScale();
            // A world scale of 6 under a parent scale of 3 becomes 2. A parent axis of 0 yields 0
            // instead of a division by zero.
            _localScale = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    MarkDirty();
    // A root has no parent to inherit inactivity from, hence true.
    go->UpdateActiveInHierarchy(_parent ? _parent->gameObject()->activeInHierarchy() : true);
    go->NotifyHierarchy();
}

}  // namespace engine
