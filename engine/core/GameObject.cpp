/*
 * Carries scene objects through creation, activation, message delivery and teardown.
 * _activeInHierarchy caches an object's own flag combined with its ancestors', and a change
 * travels down the transform tree while World switches the components. Callbacks may destroy
 * objects or flip their state midway, so activation and message sending first copy their targets
 * into Ref handles and test each again before use. Teardown marks the whole subtree, takes the
 * children, runs the component callbacks, unlinks the object and then deletes it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    World::Adopt(this);
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    // Added directly, not through AttachComponent, so the transform is component 0.
    // DestroyHierarchy relies on that when it pops components until one is left.
    _components.push_back(std::move(t));
    _scene = SceneManager::TargetScene();
    // Each object starts as a root; Create reparents it only after construction.
    if (_scene) _scene->AddRoot(this);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* g = new GameObject(std::move(name));
    if (parent) g->_transform->SetParent(parent, false);
    return g;
}

GameObject::~GameObject() { World::Release(this); }

Scene* GameObject::scene() const { return _scene; }

void GameObject::set_layer(int layer) {
    // 0 and 31 pass; -1 or 32 is logged and the old layer stays.
    if (layer < 0 || layer > 31) {
        Log::Error("A game object's layer must be in 0..31, got " + std::to_string(layer));
        return;
    }
    if (layer == _layer) return;
    _layer = layer;
    for (auto& c : _components)
        if (c->_flags & CB_Hierarchy) c->OnLayerChanged();
}

namespace {
GameObject::VisibilityListenerHook g_visibilityHook = nullptr;
}

void GameObject::SetVisibilityListenerHook(VisibilityListenerHook fn) { g_visibilityHook = fn; }

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t flags) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_flags = flags;
    _components.push_back(std::move(c));
    // The count moves only for components with the visibility flag, and the hook hears only the
    // step from 0 to 1. A second listener makes it 2 silently; DestroyComponent reports the return
    // to 0.
    if ((flags & CB_Visibility) && ++_visibilityListeners == 1 && g_visibilityHook) g_visibilityHook(this);
    // On an inactive object the component waits until SwitchComponents(true) reaches it.
    if (_activeInHierarchy) World::ActivateComponent(raw);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* p = _transform->parent();
    // A root counts as having an active parent. Under an inactive parent the result stays false
    // whatever _activeSelf says, so no callback runs and the new flag counts once the parent is
    // activated.
    UpdateActiveInHierarchy(p ? p->gameObject()->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    if (now) {
        // The whole hierarchy reads as active before the first OnEnable runs, so that a
        // parent's OnEnable finds its active children.
        std::vector<Ref<GameObject>> marked;
        MarkActive(marked);
        // Parents were marked before their children, so they wake first. An earlier OnEnable may
        // have destroyed or deactivated a later entry, hence the test for each.
        for (auto& g : marked)
            if (GameObject* go = g.get(); go && go->_activeInHierarchy) go->ActivateComponents();
        return;
    }
    // Cleared before the components are switched, so isActiveAndEnabled is already false in their
    // callbacks. SwitchComponents also compares against this flag.
    _activeInHierarchy = false;
    ++_deactivations;
    // After false this object may be deleted, so none of its members can be read.
    if (!SwitchComponents(false)) return;
    std::vector<Ref<Transform>> kids(_transform->children().begin(), _transform->children().end());
    for (auto& k : kids)
        if (Transform* t = k.get()) t->gameObject()->UpdateActiveInHierarchy(false);
}

void GameObject::MarkActive(std::vector<Ref<GameObject>>& marked) {
    // An object switched off itself ends the descent: its whole subtree stays inactive although
    // the parent is now active.
    if (!_activeSelf || _activeInHierarchy) return;
    _activeInHierarchy = true;
    marked.emplace_back(this);
    for (Transform* t : _transform->children()) t->gameObject()->MarkActive(marked);
}

void GameObject::ActivateComponents() { SwitchComponents(true); }

bool GameObject::SwitchComponents(bool active) {
    Ref<GameObject> self(this);
    // Copy: callbacks may add components or children.
    std::vector<Ref<Component>> comps;
    comps.reserve(_components.size());
    for (auto& c : _components) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->_destroyPending) continue;
        if (active) World::ActivateComponent(c);
        else World::DeactivateComponent(c);
        // self is tested first because a callback may have deleted this object. If an enable
        // callback calls SetActive(false), the nested call has already gone over the components,
        // so carrying on here would enable some of them on an inactive object.
        if (!self || _activeInHierarchy != active) return false;  // a callback changed the state again
    }
    return true;
}

void GameObject::NotifyHierarchy() {
    // Descendants hear it too: their place in the hierarchy changed with this object's.
    Ref<GameObject> self(this);
    // By index, since a callback may add components and reallocate the vector; those added are
    // visited too.
    for (size_t i = 0; i < _components.size(); ++i)
        if (_components[i]->_flags & CB_Hierarchy) _components[i]->OnTransformParentChanged();
    if (!self) return;
    std::vector<Ref<Transform>> kids(_transform->children().begin(), _transform->children().end());
    for (auto& k : kids)
        if (Transform* t = k.get()) t->gameObject()->NotifyHierarchy();
}

void GameObject::MoveToScene(Scene* s) {
    if (_scene == s) return;
    bool root = _transform->parent() == nullptr;
    // Only roots are listed in a scene. Descendants just get the new scene pointer through the
    // recursion below.
    if (root && _scene) _scene->RemoveRoot(this);
    _scene = s;
    if (root && _scene) _scene->AddRoot(this);
    for (Transform* c : _transform->children()) c->gameObject()->MoveToScene(s);
}

// Marks the subtree before any teardown callback runs, so lookups such as Find skip it and
// messages no longer reach its components.
void GameObject::MarkDestroyPending() {
    _destroyPending = true;
    for (Transform* t : _transform->children()) t->gameObject()->MarkDestroyPending();
}

void GameObject::DestroyHierarchy() {
    // Children first; OnDisable then OnDestroy on every component that was awake.
    MarkDestroyPending();
    // Each call takes the child out of this list, which is what ends the loop. Siblings go last to
    // first.
    while (!_transform->children().empty()) {
        Transform* child = _transform->children().back();
        child->gameObject()->DestroyHierarchy();
    }
    // Two passes: every enabled component is deactivated before the first OnDestroy runs, so no
    // OnDestroy here meets a sibling that is still enabled.
    for (auto& c : _components)
        if (c->_enabledCalled) World::DeactivateComponent(c.get());
    for (auto& c : _components)
        if (c->_awoken && (c->_flags & CB_OnDestroy)) c->OnDestroy();
    // Handlers may have added children while we ran; take them too.
    while (!_transform->children().empty()) _transform->children().back()->gameObject()->DestroyHierarchy();
    if (Transform* p = _transform->parent()) {
        auto& s = p->_children;
        // Needs the parent's _children and the child's _parent to agree; erase must get an element
        // that is in the list.
        s.erase(std::find(s.begin(), s.end(), _transform));
        _transform->_parent = nullptr;
    } else if (_scene) {
        _scene->RemoveRoot(this);
    }
    _scene = nullptr;
    // Components go in reverse order, the transform last.
    while (_components.size() > 1) _components.pop_back();
    // Must stay last, as no member can be used afterwards. The destructor releases the object from
    // World, and the transform is freed after that.
    delete this;
}

void GameObject::DestroyComponent(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [&](auto& p) { return p.get() == c; });
    if (it == _components.end()) return;
    if (c->_enabledCalled) World::DeactivateComponent(c);
    if (c->_awoken && (c->_flags & CB_OnDestroy)) c->OnDestroy();
    // Searched again because the callbacks may have changed _components, which invalidates the
    // iterator, or removed c itself.
    it = std::find_if(_components.begin(), _components.end(), [&](auto& p) { return p.get() == c; });
    if (it == _components.end()) return;
    // Read before the erase, which frees c.
    const bool listener = c->_flags & CB_Visibility;
    _components.erase(it);
    if (listener && --_visibilityListeners == 0 && g_visibilityHook) g_visibilityHook(this);
}

void GameObject::Destroy(Object* obj) { World::QueueDestroy(obj, 0.f); }
void GameObject::Destroy(Object* obj, float delay) { World::QueueDestroy(obj, delay); }
void GameObject::DestroyImmediate(Object* obj) {
    if (obj) World::DestroyNow(obj);
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go->_transform->root()->gameObject();
    if (root != go) Log::Warning("DontDestroyOnLoad only works for root objects; keeping its root " + root->name());
    // The whole tree moves along, so the parents and siblings of go are kept too.
    root->MoveToScene(SceneManager::DontDestroyOnLoadScene());
}

// Depth first, parents before children. The root list is a copy, but child lists are walked live,
// so fn must not delete objects or reparent them.
void GameObject::ForEachObject(const std::function<void(GameObject*)>& fn) {
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        fn(g);
        for (Transform* c : g->_transform->children()) walk(c->gameObject());
    };
    auto visit = [&](Scene* s) {
        if (!s) return;
        auto roots = s->GetRootGameObjects();
        for (GameObject* g : roots) walk(g);
    };
    for (int i = 0; i < SceneManager::sceneCount(); ++i) visit(SceneManager::GetSceneAt(i));
    visit(SceneManager::DontDestroyOnLoadScene());
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* g) {
        // The walk can't be stopped early; !found keeps the first match and makes the remaining
        // visits cheap.
        if (!found && !g->_destroyPending && g->_activeInHierarchy && g->_name == name) found = g;
    });
    return found;
}
GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* g) {
        if (!found && !g->_destroyPending && g->_activeInHierarchy && g->_tag == tag) found = g;
    });
    return found;
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject* g) {
        if (!g->_destroyPending && g->_activeInHierarchy && g->_tag == tag) out.push_back(g);
    });
    return out;
}

template <class F>
static void SendTo(GameObject* g, uint32_t flag, F f) {
    // The listeners are taken before any is called (a handler may add or remove
    // components); most objects have a few, which need no list of their own.
    constexpr size_t FEW = 4;
    Ref<Component> few[FEW];
    size_t n = 0;
    std::vector<Ref<Component>> more;
    for (auto& c : g->components())
        if ((c->callbackFlags() & flag) && c->isActiveAndEnabled()) {
            // With six listeners, four go into few and two into more. Delivering few first keeps
            // component order.
            if (n < FEW) few[n++] = c.get();
            else more.emplace_back(c.get());
        }
    // Enabled state was tested when the list was made. A component disabled by an earlier handler
    // still gets this message; a destroyed one doesn't.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = few[i].get(); c && !c->destroyPending()) f(c);
    for (auto& r : more)
        if (Component* c = r.get(); c && !c->destroyPending()) f(c);
}
bool GameObject::HasCallback(uint32_t flag) const {
    for (const auto& c : _components)
        if (c->callbackFlags() & flag) return true;
    return false;
}
// Enter and exit share one flag; stay has its own, so components that only want enter or exit are
// passed over on stay messages.
void GameObject::SendTriggerEnter(Collider* o) { SendTo(this, CB_Trigger, [&](Component* c) { c->OnTriggerEnter(o); }); }
void GameObject::SendTriggerStay(Collider* o) { SendTo(this, CB_TriggerStay, [&](Component* c) { c->OnTriggerStay(o); }); }
void GameObject::SendTriggerExit(Collider* o) { SendTo(this, CB_Trigger, [&](Component* c) { c->OnTriggerExit(o); }); }
void GameObject::SendCollisionEnter(const Collision& col) {
    SendTo(this, CB_Collision, [&](Component* c) { c->OnCollisionEnter(col); });
}
void GameObject::SendCollisionExit(const Collision& col) {
    SendTo(this, CB_Collision, [&](Component* c) { c->OnCollisionExit(col); });
}
void GameObject::SendBecameVisible(bool visible) {
    SendTo(this, CB_Visibility, [&](Component* c) {
        if (visible) c->OnBecameVisible();
        else c->OnBecameInvisible();
    });
}

// Component ------------------------------------------------------------------

Component::~Component() = default;
Transform* Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }
const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(const std::string& t) const { return _gameObject->CompareTag(t); }
// True as well when only the owning object is pending, unlike the component's own flag.
bool Component::destroyPending() const { return _destroyPending || (_gameObject && _gameObject->destroyPending()); }
bool Component::isActiveAndEnabled() const {
    return _gameObject && _gameObject->activeInHierarchy() && IsEnabledSelf() && !destroyPending();
}

void Behaviour::set_enabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    GameObject* g = gameObject();
    // Here only the flag is stored; no callback runs while the object is inactive or being
    // destroyed.
    if (!g || !g->activeInHierarchy() || destroyPending()) return;
    if (on) World::ActivateComponent(this);
    else World::DeactivateComponent(this);
}

}  // namespace engine
