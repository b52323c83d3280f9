/*
 * Applies the A/B features found on this object and its children once at start, by their state and
 * the player's cohort.
 */
#include "game/foundation/Features.h"

#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"

void AbstractFeature::ApplyTesting() {
    if (KitCalls::Cohort() == ABGroup) OnApplyTesting();
}

void StartBigRVFeature::OnApplyTesting() {
    if (App* app = App::Instance()) app->AbTests.StartBigger = true;
}

void FeatureManager::Start() {
    auto features = GetComponentsInChildren<AbstractFeature>();
    // Validated features go first, so a matching test feature runs later and can override what
    // they set.
    for (AbstractFeature* f : features)
        if (f->state == AbstractFeature::State::Validated) f->ForceApplyTesting();
    for (AbstractFeature* f : features)
        if (f->state == AbstractFeature::State::Testing) f->ApplyTesting();
}
