#pragma once
// A player of the match, the user or a bot: a round opening in the ground that grows
// through levels 1 to 20. Keeps the player's match state and drives the visuals that
// follow from it; the mode's manager decides the scoring.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"
#include "game/home/Skin.h"
#include "game/home/SkinParameters.h"
#include "game/match/VorlRules.h"

namespace engine {
class Rigidbody;
class Image;
class Text;
class MeshRenderer;
}  // namespace engine
class VorlTrigger;
class VorlCore;
class VorlCrown;

// What a vorl hands everything that follows its size, each time its level is set while
// it is alive (a dead vorl's followers wait for Respawn, which raises it again).
struct VorlSizeChange {
    float size = 1;       // diameter in world units
    float ratio = 0;      // 0 for the smallest vorl, 1 for the largest (skins, crown)
    int swallowSize = 0;  // largest object size the swallow trigger takes
    bool animated = false;
    float delay = 0;      // seconds before an animated change starts

    static constexpr float TWEEN_SECONDS = 0.5f;
    // Scales t to target as the vorl's meshes move: at once, or over TWEEN_SECONDS with
    // an out-back ease after the delay. Running scale tweens of t are stopped first.
    void ScaleTo(engine::Transform* t, const engine::Vector3& target) const;
};

class Vorl : public engine::MonoBehaviour {
public:
    static constexpr int VORL_LEVEL_MIN = VorlRules::VORL_LEVEL_MIN;
    static constexpr int VORL_LEVEL_MAX = VorlRules::VORL_LEVEL_MAX;
    static constexpr float VORL_MIN_SIZE_NORMAL_MODE = VorlRules::VORL_MIN_SIZE_NORMAL_MODE;
    static constexpr float VORL_MAX_SIZE_NORMAL_MODE = VorlRules::VORL_MAX_SIZE_NORMAL_MODE;
    static constexpr float VORL_MIN_SPEED_NORMAL_MODE = VorlRules::VORL_MIN_SPEED_NORMAL_MODE;
    static constexpr float VORL_MAX_SPEED_NORMAL_MODE = VorlRules::VORL_MAX_SPEED_NORMAL_MODE;
    static constexpr auto& XP_TABLE = VorlRules::XP_TABLE;
    static constexpr auto& POINTS_PER_SIZE_TABLE = VorlRules::POINTS_PER_SIZE_TABLE;
    static constexpr float DEATH_COOLDOWN = 5.f;

    enum class VorlModeEnum : int { NormalMode = 0, FrenzyMode = 1, ChaseMode = 2, WeakOpponentMode = 3 };
    using IntEvent = engine::Event<int>;

    struct EditorReferences {
        std::vector<engine::Ref<engine::Transform>> sizeTransforms;
        std::vector<engine::Ref<engine::GameObject>> colliderObjects;
        std::vector<engine::Ref<engine::GameObject>> triggerObjects;
        engine::Ref<engine::GameObject> deathTimerObject;
        engine::Ref<engine::Image> deathTimerImage;
        engine::Ref<engine::Text> deathTimerText;
        engine::Ref<engine::GameObject> pseudoObject;
        engine::Ref<engine::Image> pseudoRankSprite;
        engine::Ref<engine::Text> pseudoText;
        engine::Ref<VorlTrigger> fallingObjectTrigger;
        engine::Ref<VorlCore> core;
        engine::Ref<engine::Transform> directionTransform;
        engine::Ref<engine::MeshRenderer> directionTriangleSprite;
        engine::Ref<engine::Transform> skinTransform;
        engine::Ref<engine::Image> xpBarImage;
        engine::Ref<engine::GameObject> crownObject;
        engine::Ref<VorlCrown> crown;
    };
    EditorReferences references;

    Vorl();
    void Awake() override;
    void Start() override;

    bool IsLocalPlayer() const { return _isLocalPlayer; }
    void SetIsLocalPlayer(bool v) { _isLocalPlayer = v; }
    int PlayerId() const { return _playerId; }
    void SetPlayerId(int v) { _playerId = v; }
    const std::string& Pseudo() const { return _pseudo; }
    int Points() const { return _points; }
    void SetPoints(int v) { _points = v; }
    int Rank() const { return _rank; }
    int Xp() const { return _xp; }
    int Level() const { return _level; }
    float Speed() const { return _speed; }
    float Size() const { return _size; }
    bool IsDead() const { return _isDead; }
    bool IsBot() const { return _isBot; }
    void SetIsBot(bool v) { _isBot = v; }
    VorlModeEnum VorlMode() const { return _vorlMode; }
    int Position() const { return position; }
    void SetPosition(int v) { position = v; }
    engine::Vector3 ForwardDirection() const;
    engine::Vector3 CurrentPosition() const;
    bool IsWatchingRV() const { return watchingRV; }

    void SetLevel(int level, bool animated = false, float animationDelay = 0.f);
    void AddXp(int xp, int requiredXp, int requiredXpNextLevel);
    // Experience with the requirements of the vorl's own level from XP_TABLE.
    void AddXp(int xp);
    void AddPoints(int pts);
    void SetSize(float size, bool animated = false, float animationDelay = 0.f);
    void SetMode(VorlModeEnum newMode);
    void SetSpeed(float speed) { _speed = speed; }
    void SetPseudo(const std::string& pseudo);
    void SetRank(int rank);
    // Makes the normal skin from the record's template under the skin transform.
    void SetSkin(const SkinParameters& skin);
    // Makes the power mode's skin; the same template twice makes one instance.
    void SetSpecialSkin(const engine::Prefab& skinTemplate);
    const SkinParameters& CurrentSkinParameters() const { return _currentSkinParameters; }
    Skin* CurrentSkin() const { return _currentSkin.get(); }
    Skin* NormalSkin() const { return _normalSkin.get(); }
    Skin* SpecialSkin() const { return _specialSkin.get(); }
    void SetRotation(const engine::Quaternion& rotation);
    void TranslatePosition(const engine::Vector3& translation);
    void ShowCrown(bool s);
    void SetVorlLayerIndex(int index);
    void Die(bool respawn);
    void Respawn();
    void WatchingRV();
    bool IsValidTarget(int level) const { return _level < level && !_isDead; }
    engine::Transform* GetTargetTransform() const { return transform(); }

    IntEvent OnLevelChanged;
    // The one signal of the vorl's size; subscribe owner-bound (Subscribe(this, ...)).
    engine::Event<const VorlSizeChange&> OnSizeChanged;
    bool WillLevelDown = false;
    bool Corked = false;
    engine::Ref<engine::GameObject> Cork;

private:
    engine::Routine DeathCoroutine();
    bool UsesPowerPath() const;
    // The parts the template hands the vorl: size transforms, swallow trigger, crown, skins.
    void FitParts(const VorlSizeChange& change);
    void RaiseSizeChanged(bool animated, float animationDelay);
    void SetXpFill(float fill);
    static void ShowSkin(Skin* skin, bool show, bool playFx);

    bool _isLocalPlayer = false;
    int _playerId = 0;
    std::string _pseudo;
    int _points = 0;
    int _rank = 0;
    int _xp = 0;
    int _level = 1;
    float _speed = 1;
    float _size = 1;
    int _swallowSize = 0;
    float _sizeRatio = 0;
    bool _powerSized = false;  // the last change took the power-mode path
    bool _isDead = false;
    bool _isBot = false;
    VorlModeEnum _vorlMode = VorlModeEnum::NormalMode;
    int position = 0;
    SkinParameters _currentSkinParameters;
    engine::Ref<Skin> _currentSkin;
    engine::Ref<Skin> _normalSkin;
    engine::Ref<Skin> _specialSkin;
    engine::Prefab _specialSkinTemplate;
    engine::Ref<engine::GameObject> _cachedModels;
    engine::Ref<engine::Transform> _cachedTransform;
    engine::Ref<engine::Rigidbody> _cachedRigidbody;
    bool watchingRV = false;
};
