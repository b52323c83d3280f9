/*
 * Runs one vorl through a match: level, size, experience, skins, death and return. SetLevel takes
 * its numbers from VorlRules, stores them and raises OnSizeChanged; FitParts, subscribed in the
 * constructor, then resizes meshes, trigger, crown and skins. AddXp feeds SetLevel, while SetMode
 * swaps the visible skin and so decides which stats the local player's next SetLevel picks.
 * _isDead blocks experience, movement and size events from Die until Respawn, which DeathCoroutine
 * calls after its countdown unless a revive offer or the end of the game takes over.
 */
#include "game/match/Vorl.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/RankManager.h"
#include "game/home/Skin.h"
#include "game/match/BaseGameManager.h"
#include "game/foundation/Links.h"
#include "game/foundation/Tuning.h"
#include "game/match/VorlTrigger.h"

namespace {
// Growth is sideways only: size 3 gives (3, 1, 3), so the height stays as modelled.
engine::Vector3 Flat(float size) { return {size, 1.f, size}; }

// A tween of a transform's local scale, bound to the transform so that it dies with it.
engine::Tween ScaleTween(engine::Transform* t, const engine::Vector3& target, float duration) {
    engine::Ref<engine::Transform> ref(t);
    return engine::Tweens::To<engine::Vector3>([ref] { return ref ? ref->localScale() : engine::Vector3(0.f); },
                                               [ref](const engine::Vector3& v) {
                                                   if (ref) ref->set_localScale(v);
                                               },
                                               target, duration)
        .SetTarget(t);
}

// The label's box follows its text, so that the rank icon beside it stays close.
void FitLabel(engine::Text* text) {
    if (!text) return;
    if (auto* rect = text->GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, text->preferredWidth());
}
}  // namespace

void VorlSizeChange::ScaleTo(engine::Transform* t, const engine::Vector3& target) const {
    if (!t) return;
    // The old tween must go first, even for an instant change, or it would keep writing its own
    // scale over the new one.
    engine::Tweens::Kill(t);
    if (!animated) {
        t->set_localScale(target);
        return;
    }
    engine::Tween tween = ScaleTween(t, target, TWEEN_SECONDS);
    tween.SetEase(engine::Ease::OutBack);
    if (delay != 0.f) tween.SetDelay(delay);
}

// The vorl's own parts are its first follower, whatever the order of the Awakes.
Vorl::Vorl() { OnSizeChanged.Subscribe(this, &Vorl::FitParts); }

void Vorl::Awake() {
    if (references.crownObject) references.crown = references.crownObject->GetComponent<VorlCrown>();
    _vorlMode = VorlModeEnum::NormalMode;
    _cachedTransform = transform();
    _cachedRigidbody = GetComponent<engine::Rigidbody>();
    if (engine::Transform* models = transform()->Find("Models")) _cachedModels = models->gameObject();
    // Fits the box to the text the label starts with; SetPseudo does it again for each new name.
    FitLabel(references.pseudoText.get());
}

void Vorl::Start() {
    _vorlMode = VorlModeEnum::NormalMode;
    if (references.deathTimerObject) references.deathTimerObject->SetActive(false);
    SetXpFill(0.f);
    if (Skin* skin = _currentSkin.get()) skin->PlayFX();
}

engine::Vector3 Vorl::ForwardDirection() const {
    // SetRotation turns directionTransform and not the vorl's root, so the heading has to be read
    // from there when it exists.
    if (references.directionTransform) return references.directionTransform->forward();
    return transform()->forward();
}

engine::Vector3 Vorl::CurrentPosition() const {
    if (references.directionTransform) return references.directionTransform->position();
    return transform()->position();
}

// Tells whether power stats can apply to this vorl at all, whatever mode it is in now. Vorls other
// than the local player's stay on the Plain path.
bool Vorl::UsesPowerPath() const {
    if (!_isLocalPlayer) return false;
    const auto& cfg = Tuning::Get<BlackVorlConfig>();
    return cfg.FrenzyModeEnabled || cfg.ChaseModeEnabled;
}

// Recomputes the stats for a level under the current mode and passes them on. It is also the way
// to apply a mode change to size and speed, since SetMode alone leaves those numbers untouched.
void Vorl::SetLevel(int level, bool animated, float animationDelay) {
    VorlRules::StatsPath path = VorlRules::StatsPath::Plain;
    VorlRules::PowerMultipliers m;
    const bool power = UsesPowerPath();
    if (power) {
        const auto& cfg = Tuning::Get<BlackVorlConfig>();
        switch (_vorlMode) {
            case VorlModeEnum::FrenzyMode:
                path = VorlRules::StatsPath::Power;
                m = {cfg.FrenzyModeMinSizeMult, cfg.FrenzyModeMaxSizeMult, cfg.FrenzyModeMinSpeedMult,
                     cfg.FrenzyModeMaxSpeedMult};
                break;
            case VorlModeEnum::ChaseMode:
                path = VorlRules::StatsPath::Power;
                m = {cfg.ChaseModeMinSizeMult, cfg.ChaseModeMaxSizeMult, cfg.ChaseModeMinSpeedMult,
                     cfg.ChaseModeMaxSpeedMult};
                break;
            case VorlModeEnum::WeakOpponentMode: path = VorlRules::StatsPath::Weak; break;
            case VorlModeEnum::NormalMode: path = VorlRules::StatsPath::Normal; break;
        }
    }
    const VorlRules::LevelStats s = VorlRules::ComputeLevelStats(level, path, m);
    // The level is taken from the result rather than from the argument, so the rules have the last
    // word on it.
    _level = s.level;
    _sizeRatio = s.ratio;
    _powerSized = power;
    // With keepPrevious set, speed, size and swallow size stay as they were, but level and ratio
    // are new, so the followers are still told.
    if (!s.keepPrevious) {
        _speed = s.speed;
        _swallowSize = s.swallowSize;
        SetSize(s.size, animated, animationDelay);
    } else {
        RaiseSizeChanged(animated, animationDelay);
    }

    if (references.deathTimerObject) {
        const float k = Tuning::Get<GeneralConfig>().ReviveWithRV ? 2.f : 1.f;
        // Flat is multiplied as a whole, height included: size 3 with ReviveWithRV on gives (6, 2,
        // 6).
        references.deathTimerObject->transform()->set_localScale(Flat(_size) * k);
    }
    // Raised last, so listeners find size, speed and level already updated. Unlike the size event,
    // it is raised for a dead vorl as well.
    OnLevelChanged.Invoke(_level);
}

// The size is stored even while the vorl is dead; only the event is held back, and Respawn later
// uses the stored value.
void Vorl::SetSize(float size, bool animated, float animationDelay) {
    _size = size;
    RaiseSizeChanged(animated, animationDelay);
}

void Vorl::RaiseSizeChanged(bool animated, float animationDelay) {
    // A dead vorl keeps its shrunk meshes and its followers wait; Respawn raises it again.
    if (_isDead) return;
    OnSizeChanged.Invoke({_size, _sizeRatio, _swallowSize, animated, animationDelay});
}

void Vorl::FitParts(const VorlSizeChange& change) {
    for (auto& ref : references.sizeTransforms) change.ScaleTo(ref.get(), Flat(change.size));
    if (references.fallingObjectTrigger) references.fallingObjectTrigger->SetMinimumSize(change.swallowSize);
    if (references.crown) references.crown->SetSize(change.ratio);
    // Under power stats both skins are resized, the hidden one too, so that it already fits when
    // SetMode brings it out. Other vorls resize only the skin in use.
    if (_powerSized) {
        if (Skin* skin = _normalSkin.get()) skin->SetSize(change.ratio);
        if (Skin* skin = _specialSkin.get()) skin->SetSize(change.ratio);
    } else if (Skin* skin = _currentSkin.get()) {
        skin->SetSize(change.ratio);
    }
}

void Vorl::SetXpFill(float fill) {
    if (references.xpBarImage) references.xpBarImage->set_fillAmount(fill);
}

void Vorl::AddXp(int xp, int requiredXp, int requiredXpNextLevel) {
    if (_isDead) return;
    // ApplyXp only computes: it returns the new level, the remaining experience and the bar's
    // fill, and the fields change below.
    const VorlRules::XpStep step = VorlRules::ApplyXp(_level, _xp, xp, requiredXp, requiredXpNextLevel);
    if (step.leveledUp) {
        // The level first (its event may read the old experience), then the surplus.
        SetLevel(step.level, false, 0.f);
    }
    _xp = step.xp;
    SetXpFill(step.fill);
}

// Uses the thresholds of the current level and the next; the second is there for the bar and
// surplus after a level-up.
void Vorl::AddXp(int xp) { AddXp(xp, VorlRules::XpRequired(_level), VorlRules::XpRequired(_level + 1)); }

void Vorl::AddPoints(int pts) {
    const CatchUpConfig& c = Tuning::Get<CatchUpConfig>();
    // The award depends on the vorl's position at this moment, so position has to be current
    // before points are added.
    _points += VorlRules::CatchUpPoints(pts, position, c.UseCatchUp, c.RealMultipliers());
}

void Vorl::ShowSkin(Skin* skin, bool show, bool playFx) {
    if (!skin) return;
    skin->gameObject()->SetActive(show);
    if (show && playFx) skin->PlayFX();
}

// Swaps what is seen and records the mode. Setting the same mode again does nothing, so effects
// are not restarted.
void Vorl::SetMode(VorlModeEnum newMode) {
    if (newMode == _vorlMode) return;
    _vorlMode = newMode;
    Skin* normal = _normalSkin.get();
    Skin* special = _specialSkin.get();
    if (newMode == VorlModeEnum::NormalMode) {
        ShowSkin(normal, true, true);
        // Undoes the hiding done for WeakOpponentMode; after the other modes the models are
        // already on and this changes nothing.
        if (engine::GameObject* models = _cachedModels.get()) models->SetActive(true);
        ShowSkin(special, false, false);
        _currentSkin = normal;
        return;
    }
    ShowSkin(normal, false, false);
    if (newMode == VorlModeEnum::WeakOpponentMode)
        if (engine::GameObject* models = _cachedModels.get()) models->SetActive(false);
    ShowSkin(special, true, true);
    _currentSkin = special;
    // The special skin may have missed size changes while it was hidden or not yet made, so it
    // takes over the size of the skin it replaces.
    if (special && normal) special->SetSize(normal->CurrentSize());
}

void Vorl::SetPseudo(const std::string& pseudo) {
    _pseudo = pseudo;
    if (engine::Text* text = references.pseudoText.get()) {
        text->set_text(pseudo);
        FitLabel(text);
    }
}

void Vorl::SetRank(int rank) {
    _rank = rank;
    engine::Image* icon = references.pseudoRankSprite.get();
    if (!icon) return;
    if (Tuning::Get<GeneralConfig>().DisableRank) {
        icon->gameObject()->SetActive(false);
        return;
    }
    // Ranks count from 1 and the parameters from 0: rank 1 reads entry 0.
    if (RankManager* ranks = RankManager::Instance()) icon->set_sprite(ranks->GetRankParameters(rank - 1).icon);
}

void Vorl::SetSkin(const SkinParameters& skin) {
    _currentSkinParameters = skin;
    engine::Transform* parent = references.skinTransform ? references.skinTransform.get() : transform();
    Skin* made = nullptr;
    if (skin.skinTemplate) {
        if (engine::GameObject* go = engine::Instantiate(skin.skinTemplate, parent)) {
            made = go->GetComponent<Skin>();
            // A template without a Skin component gets one here, so later calls can rely on
            // finding it.
            if (!made) made = go->AddComponent<Skin>();
        }
    } else {
        engine::Log::Warning("[Vorl] skin " + std::to_string(skin.skinIndex) + " has no template; the vorl shows no skin");
    }
    // Both stay null when there is no template or nothing was made; the users of these fields test
    // for that.
    _currentSkin = made;
    _normalSkin = made;

    if (engine::Text* label = references.pseudoText.get()) label->set_color(skin.shadowColor);
    if (engine::MeshRenderer* marker = references.directionTriangleSprite.get()) {
        marker->transform()->set_localPosition(engine::Vector3(0.f, 0.f, skin.triangleDirectionOffset));
        marker->SetColorOverride(skin.triangleDirectionColor);
    }
    if (engine::Image* ring = references.xpBarImage.get()) {
        ring->set_color(skin.xpCircleColor);
        ring->transform()->set_localScale(engine::Vec3::one * skin.xpCircleScale);
        if (auto* canvas = ring->GetComponentInParent<engine::Canvas>()) canvas->sortingOrder = skin.xpCircleLayer;
    }
}

void Vorl::SetSpecialSkin(const engine::Prefab& skinTemplate) {
    // Templates are compared by name, so asking for the same one again does not build a second
    // instance.
    if (_specialSkinTemplate && skinTemplate.name == _specialSkinTemplate.name) return;
    _specialSkinTemplate = skinTemplate;
    if (!skinTemplate) {
        engine::Log::Warning("[Vorl] special skin without a template; the mode keeps its current skin");
        return;
    }
    engine::Transform* parent = references.skinTransform ? references.skinTransform.get() : transform();
    // The previous instance stays where it is; only the new one is kept.
    if (engine::GameObject* go = engine::Instantiate(skinTemplate, parent)) {
        Skin* made = go->GetComponent<Skin>();
        if (!made) made = go->AddComponent<Skin>();
        _specialSkin = made;
    }
}

void Vorl::SetRotation(const engine::Quaternion& rotation) {
    if (references.directionTransform) references.directionTransform->set_rotation(rotation);
    // Skins that do not turn keep their orientation, while the direction marker's transform
    // follows in either case.
    if (_currentSkinParameters.enableRotation && references.skinTransform)
        references.skinTransform->set_rotation(rotation);
}

void Vorl::TranslatePosition(const engine::Vector3& translation) {
    // A dead vorl stays where it died.
    if (_isDead) return;
    // With a rigidbody the move goes through the body, so physics and transform do not disagree;
    // the transform is moved directly only when there is none.
    if (engine::Rigidbody* body = _cachedRigidbody.get()) {
        body->set_position(body->position() + translation);
        return;
    }
    if (engine::Transform* t = _cachedTransform.get()) t->set_position(t->position() + translation);
}

void Vorl::ShowCrown(bool s) {
    engine::GameObject* crown = references.crownObject.get();
    if (crown && crown->activeSelf() != s) crown->SetActive(s);
}

void Vorl::SetVorlLayerIndex(int index) {
    const std::string suffix = std::to_string(index);
    const int solid = engine::LayerMask::NameToLayer("AlternateVorl" + suffix);
    const int triggers = engine::LayerMask::NameToLayer("Vorl" + suffix);
    const int enter = engine::LayerMask::NameToLayer("InVorl" + suffix);
    // The three layers are looked up before one is assigned, so a missing name cannot leave the
    // vorl half on its old layers. Index 2 needs "AlternateVorl2", "Vorl2" and "InVorl2".
    if (solid < 0 || triggers < 0 || enter < 0) {
        engine::Log::Error("[Vorl] no layers for vorl index " + suffix + "; the vorl keeps its layers");
        return;
    }
    for (auto& g : references.colliderObjects)
        if (g) g->set_layer(solid);
    for (auto& g : references.triggerObjects)
        if (g) g->set_layer(triggers);
    if (references.fallingObjectTrigger) references.fallingObjectTrigger->SetLayerOnEnterIndex(enter);
}

// Hides and shrinks the vorl, then starts the countdown if it may return. The object itself stays
// active, which the coroutine needs to keep running.
void Vorl::Die(bool respawn) {
    if (_isDead) return;
    if (references.pseudoObject) references.pseudoObject->SetActive(false);
    if (references.core) references.core->gameObject()->SetActive(false);
    for (auto& ref : references.sizeTransforms) {
        if (!ref) continue;
        // A growth tween still running would pull the mesh back up against the shrink.
        engine::Tweens::Kill(ref.get());
        ScaleTween(ref.get(), Flat(0.f), 0.2f);
    }
    for (auto& g : references.triggerObjects)
        if (g) g->SetActive(false);
    if (Skin* skin = _currentSkin.get()) skin->StopFX();
    // Cleared at each death, so an offer accepted in an earlier one cannot block this respawn.
    watchingRV = false;
    _isDead = true;
    // Without respawn the vorl stays dead: no countdown starts and no death panel is shown.
    if (!respawn) return;
    if (_isLocalPlayer) {
        Links::ShowDeathPanel(true);
        if (references.deathTimerObject) references.deathTimerObject->SetActive(true);
    }
    StartCoroutine(DeathCoroutine());
}

engine::Routine Vorl::DeathCoroutine() {
    float cooldown = DEATH_COOLDOWN;
    for (;;) {
        cooldown -= engine::Time::deltaTime();
        if (references.deathTimerImage) references.deathTimerImage->set_fillAmount(cooldown / DEATH_COOLDOWN);
        if (references.deathTimerText) {
            // Rounds up for display: 2.3 seconds left gives floor(3.3) = 3. The clamp makes the
            // last text 1 even when a long frame takes the cooldown below zero.
            const int shown = engine::Mathf::FloorToInt(engine::Mathf::Clamp(cooldown, 0.f, DEATH_COOLDOWN) + 1.f);
            references.deathTimerText->set_text(std::to_string(shown));
        }
        // Tested after the widgets are written, so the final frame still shows the emptied ring.
        if (cooldown <= 0.f) break;
        co_await engine::NextFrame();
    }
    if (_isLocalPlayer) {
        // The vorl stays dead here until Respawn is called from elsewhere.
        if (watchingRV) co_return;  // the revive offer decides
        if (Tuning::Get<GeneralConfig>().ReviveWithRV) {
            if (references.deathTimerObject) references.deathTimerObject->SetActive(false);
            // With ReviveWithRV on, a local player who has not taken the offer ends the game
            // instead of coming back; other vorls go straight to Respawn.
            if (BaseGameManager::Instance) BaseGameManager::Instance->GameEnd(true, -1);
            co_return;
        }
    }
    Respawn();
}

// Has to come after Die, which clears the flag, and before the countdown ends, when DeathCoroutine
// reads it.
void Vorl::WatchingRV() { watchingRV = true; }

void Vorl::Respawn() {
    if (!_isDead) return;
    // Must be cleared before SetLevel below, because RaiseSizeChanged returns at once for a dead
    // vorl and the parts would not be refitted.
    _isDead = false;
    if (Skin* skin = _currentSkin.get()) skin->PlayFX();
    if (references.pseudoObject) references.pseudoObject->SetActive(true);
    if (references.core) references.core->gameObject()->SetActive(true);
    if (references.deathTimerObject) references.deathTimerObject->SetActive(false);
    for (auto& g : references.triggerObjects)
        if (g) g->SetActive(true);
    if (_isLocalPlayer) Links::ShowDeathPanel(false);
    // Recomputes the stats for the kept level, as the mode may have changed meanwhile. Experience
    // and points are left alone.
    SetLevel(_level, false, 0.f);
    for (auto& ref : references.sizeTransforms) {
        if (!ref) continue;
        engine::Tweens::Kill(ref.get());
        // SetLevel has just snapped these meshes to full size, so they go back to zero to pop in
        // visibly.
        ref->set_localScale(Flat(0.f));
        ScaleTween(ref.get(), Flat(_size), 0.2f).SetEase(engine::Ease::OutBack);
    }
}
