#pragma once
// Rewards flying across the screen: copies of one icon burst out of a source, spread,
// wait, and fly one after the other into a target, which pops at each arrival. Every icon
// is one quad of this image's mesh; there is no object per icon.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"

namespace Quobix::UI {

class QixCurrencyExplosion : public engine::Image {
public:
    enum class ParticleState { Exploding = 0, Waiting = 1, Collecting = 2 };
    struct CurrencyParticle {
        engine::Vector2 Point{0};
        float Duration = 0;
        uint8_t Alpha = 0;
        ParticleState State = ParticleState::Exploding;
        engine::Vector2 ExplodeDestination{0};
        engine::Vector2 CollectPoint{0};
        float CollectDuration = 0;
    };
    using ExplosionCompleteEventHandler = engine::Event<QixCurrencyExplosion*>;
    using ObjectCompleteEventHandler = engine::Event<>;

    engine::Ref<engine::RectTransform> source;
    engine::Ref<engine::RectTransform> target;
    float size = 20;
    float explodeInterval = 0.01f;
    float explodeDuration = 0.5f;
    engine::Vector2 explodeDistanceRange{40, 80};
    engine::Vector2 explodeAngleRange{0, 360};
    engine::Ease explodeEaseType = engine::Ease::OutQuad;
    engine::AnimationCurve alphaCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    float collectInterval = 0;
    float collectDuration = 0.5f;
    engine::Ease collectEaseType = engine::Ease::InQuad;
    float targetScale = 1.2f;
    float targetScaleDuration = 0.1f;
    engine::Ease targetScaleEase = engine::Ease::InQuad;
    // Flies on real time, for screens that stay live while the game is paused.
    bool unscaledTime = false;
    // After every icon of the latest burst has arrived, once, at the end of the last pop.
    ExplosionCompleteEventHandler ExplosionComplete;
    // At each arrival.
    ObjectCompleteEventHandler ObjectComplete;

    void Trigger(int count);
    void Trigger(int amount, engine::RectTransform* from, engine::RectTransform* to);
    void Trigger(int amount, engine::RectTransform* targetTransform);
    void TriggerFrom(int amount, engine::RectTransform* from);

    void Update() override;

    // State, for callers that wait on a burst and for tests.
    const std::vector<CurrencyParticle>& particles() const { return _particles; }
    int activeCount() const { return _activeCount; }
    int activeStartIndex() const { return _activeStartIndex; }
    int count() const { return _count; }
    bool emit() const { return _emit; }
    engine::Vector2 sourceLocalPosition() const { return _sourceLocal; }
    engine::Vector2 targetLocalPosition() const { return _targetLocal; }

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    engine::Vector2 ToLocal(engine::RectTransform* rect) const;
    engine::Vector2 RandomDestination() const;
    void Step(float dt);

    std::vector<CurrencyParticle> _particles;  // only grows
    int _activeCount = 0;
    bool _emit = false;
    engine::Vector2 _sourceLocal{0}, _targetLocal{0};
    float _explodeIntervalTimer = 0;
    engine::EaseFunction _explodeEase = nullptr, _collectEase = nullptr, _scaleEase = nullptr;
    int _activeStartIndex = 0;
    int _count = 0;
    float _scaleTimer = 1;
    bool _doScale = false;
    bool _completeRaised = true;  // for the current burst
};

}  // namespace Quobix::UI
