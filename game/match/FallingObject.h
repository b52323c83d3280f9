#pragma once
// A swallowable city object: what it takes to swallow it, what it is worth, and its
// falling state, announced to listeners (moving objects, the cork).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class IFallingStateListener {
public:
    virtual ~IFallingStateListener() = default;
    // True when the object starts falling into a vorl, false when it stops.
    virtual void OnFallingStateChanged(bool state) = 0;
};

class FallingObject : public engine::MonoBehaviour {
public:
    enum class FallingObjectType : int { InanimateObject = 0, People = 1, Vehicle = 2, Building = 3, Animal = 4 };

    static constexpr const char* TAG = "FallingObject";
    static constexpr const char* GROUND_LAYER = "OnGround";

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    int SizeRequired() const { return _sizeRequired; }
    void SetSizeRequired(int v) { _sizeRequired = v; }
    int BotSizeRequired() const { return _botSizeRequired; }
    void SetBotSizeRequired(int v) { _botSizeRequired = v; }
    int Points() const { return _points; }
    void SetPoints(int v) { _points = v; }
    bool CanBeTransparent() const { return _canBeTransparent; }
    void SetCanBeTransparent(bool v) { _canBeTransparent = v; }
    FallingObjectType ObjectType() const { return _objectType; }
    void SetObjectType(FallingObjectType t) { _objectType = t; }
    const std::vector<std::string>& ObjectTags() const { return _objectTags; }
    void SetObjectTags(std::vector<std::string> tags);
    bool PooledObject() const { return _pooledObject; }
    void SetPooledObject(bool v) { _pooledObject = v; }
    bool IsFalling() const { return _isFalling; }

    bool HasObjectTag(const std::string& tag) const;
    void RegisterFallingStateListener(IFallingStateListener* listener);
    void UnregisterFallingStateListener(IFallingStateListener* listener);
    void RaiseFallingStateChanged(bool state);

    // Puts every collider of the object back on the ground layer and ends its fall, for
    // objects that come back into play (respawned or reused from a pool).
    void ReturnToGround();

private:
    void TagColliders();

    int _sizeRequired = 1;
    int _botSizeRequired = 1;
    int _points = 1;
    bool _canBeTransparent = false;
    FallingObjectType _objectType = FallingObjectType::InanimateObject;
    std::vector<std::string> _objectTags;
    bool _pooledObject = false;
    bool _hasListeners = false;  // the list exists once a listener has registered
    struct Listener {
        IFallingStateListener* listener;
        engine::Ref<engine::Object> owner;  // set when the listener is an engine object
    };
    std::vector<Listener> _fallingStateListeners;
    bool _isFalling = false;
};
