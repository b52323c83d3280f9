/*
 * Builds the live event's milestone bar, fills it by the bonus points and pays the milestones the
 * player clicks. Init reads the reward table, builds the milestones and shows the points already
 * counted; held points are then added and shown by a flight of icons, after which the bar moves.
 * The points live in EventManager, and the bar's fill is worked out from them and from `sections`,
 * which must match the milestones in number and order. The state goes to TotalizerData after a
 * build, a progress change and a click.
 */
#include "game/home/Totalizer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/text/Formatter.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/RectTransform.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/Model/CMReward.h"
#include "game/foundation/Links.h"
#include "game/foundation/PlayerData.h"
#include "game/home/EventManager.h"
#include "game/home/HomeManager.h"
#include "game/home/Milestone.h"
#include "game/home/SkinManager.h"
#include "game/home/SkinParameters.h"
#include "game/home/TotalizerData.h"
#include "game/home/WheelReport.h"
#include "game/home/WheelUtils.h"
#include "game/ui/QixCurrencyExplosion.h"
#include "game/ui/QixSlider.h"

using namespace engine;
using Ombrelt::UI::Totalizer::TotalizerData;
using Quobix::Config::Model::CMReward;
using Quobix::Events::EventManager;

namespace UI::Totalizer {

namespace {

// The counter as the lower layers and the home reach it.
struct TotalizerLink : Links::ITotalizer {
    void Init(GameObject* counter) override {
        // The object is asked first because it may not have woken, in which case it has not joined
        // the instance yet.
        Totalizer* t = counter ? counter->GetComponent<Totalizer>() : nullptr;
        if (!t) t = Totalizer::Instance();
        if (t) t->Init();
    }
    void DisplayWithAnimation(bool state) override {
        if (Totalizer* t = Totalizer::Instance()) t->DisplayWithAnimation(state);
    }
    bool IsActive() override {
        Totalizer* t = Totalizer::Instance();
        return t && t->gameObject()->activeInHierarchy();
    }
    void ProcessHeldBonusPoints() override {
        if (Totalizer* t = Totalizer::Instance()) t->ProcessHeldBonusPoints();
    }
};
TotalizerLink totalizerLink;

void LogBonusPoints(int points) {
    Log::Info(Formatter::Format("<color=cyan>[BrevaTotalizer:Init] Current bonus points {0}</color>", points));
}

}  // namespace

void Totalizer::Link() {
    // Always there: the home's counter object is found when it is shown, before it may have woken.
    Links::Totalizer.Set([]() -> Links::ITotalizer* { return &totalizerLink; });
}

void Totalizer::Awake() {
    Instance.Join(this);
    Link();
}

void Totalizer::OnDestroy() {
    _displayTween.Kill();
    Instance.Clear(this);
}

// The build comes first: it sets the bar to the old points without animation and prepares the
// sections that the later animated fill needs. Without a table the rows are empty, and so is the
// bar.
void Totalizer::Init() {
    RewardTable rows;
    if (auto table = Quobix::Config::ConfigModelManager::GetConfigModel<CMReward>()) rows = table.Rows();
    BuildTotalizer(rows);
    ProcessHeldBonusPoints();
}

// Turns each usable row into a milestone, in table order, then lays them out along the bar. A row
// that cannot be built is skipped before anything is added to `milestones`, so it leaves no gap.
void Totalizer::BuildTotalizer(const RewardTable& rows) {
    // A second build in one visit replaces the milestones rather than adding to them.
    for (const auto& m : milestones)
        if (m) GameObject::Destroy(m->gameObject());
    milestones.clear();
    for (const auto& row : rows) {
        if (!row) continue;
        Log::Info(Formatter::Format("Init milestone: {0}, {1}, {2}", row->Id(), row->Cost(), row->LocaleId()));
        MilestoneRewardData data{row->Id(), row->Type(), row->RewardId(), row->RewardIcon()};
        const Prefab* templ = nullptr;
        if (row->TemplateId() == "Blue") templ = &basicMilestoneTemplate;
        else if (row->TemplateId() == "Gold" || row->TemplateId() == "Skin") templ = &fancyMilestoneTemplate;
        if (!templ) {
            Log::Warning("[Totalizer:BuildTotalizer] No setting for " + row->TemplateId());
            continue;
        }
        std::shared_ptr<Sprite> picture;
        const SkinParameters* tint = nullptr;
        if (data.Type == MilestoneRewardData::EXPERIENCE) {
            if (data.RawData < 0) {
                Log::Warning("[Totalizer:BuildTotalizer] milestone " + data.Id + " gives the negative experience " +
                             std::to_string(data.RawData) + "; it counts as 0");
                // Collect pays from this same data, so correcting it here also keeps the later
                // payment from being negative.
                data.RawData = 0;
            }
            picture = Quobix::Wheel::WheelUtils::LoadEventSprite(data.Icon);
        } else {
            SkinManager* skins = SkinManager::Instance();
            const SkinParameters* skin = skins ? skins->GetSkinWithIndex(data.RawData) : nullptr;
            if (!skin && data.Type == MilestoneRewardData::SKIN) {
                Log::Warning("[Totalizer:BuildTotalizer] milestone " + data.Id + " names the skin " +
                             std::to_string(data.RawData) + ", which is not in the catalogue; it is skipped");
                continue;
            }
            // A type that is neither experience nor skin still gets a milestone, with a picture if
            // the number matches a skin, but no tint; Collect pays nothing for it.
            if (skin) picture = skin->skinIcon;
            if (skin && data.Type == MilestoneRewardData::SKIN) tint = skin;
        }
        if (!*templ) continue;
        GameObject* go = Instantiate(*templ, milestoneContainer ? milestoneContainer.get() : transform());
        Milestone* milestone = go ? go->GetComponentInChildren<Milestone>(true) : nullptr;
        if (!milestone) {
            Log::Error("[Totalizer:BuildTotalizer] the milestone template holds no milestone");
            if (go) GameObject::Destroy(go);
            continue;
        }
        go->set_name("Milestone_" + data.Id);
        // The saved mark is read while the milestone is set up, ahead of the Save that ends the
        // build, so a reward taken on an earlier visit is shown as collected.
        const bool collected = TotalizerData::HasSave() && TotalizerData::GetCollected(data.Id);
        milestone->Init(collected, row->Cost(), data.Id, data, picture);
        // A skin's icon is the shared disc in the skin's colour, as in the skins carousel.
        if (tint && milestone->bigIcon) milestone->bigIcon->set_color(tint->skinColor);
        milestone->MilestoneClickOnEvent.Subscribe(this, &Totalizer::MilestoneOnMilestoneClickOnEvent);
        milestones.emplace_back(milestone);
    }
    sections.clear();
    // Sections come from the milestones built, not from the rows. With five rows and one skipped
    // there are four sections of 0.25, and the milestones stand at 0.25, 0.5, 0.75 and 1.
    for (const auto& m : milestones) sections.push_back(m ? m->Requirement() : 0);
    normalizedSectionLength = sections.empty() ? 0.f : 1.f / static_cast<float>(sections.size());
    // Equal distances along the bar, whatever the requirements: milestone i ends section i.
    for (size_t i = 0; i < milestones.size(); ++i) {
        auto* rect = milestones[i] ? milestones[i]->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        const float x = normalizedSectionLength * static_cast<float>(i + 1);
        rect->set_anchorMin({x, 0.5f});
        rect->set_anchorMax({x, 0.5f});
        rect->set_anchoredPosition({0, 0});
    }
    LogBonusPoints(EventManager::BonusPoints());
    TotalizerData::Save(*this);
    SetProgress(GetNormalizedFillAmount(EventManager::BonusPoints()), false);
}

// Adds a full section for each requirement below p, then a share of the section p falls in. With
// requirements 100, 300, 600 and 1000 and p = 200, the first gives 0.25 and the second (200 - 100)
// / (300 - 100) * 0.25 = 0.125, so 0.375. Points past the last requirement fill the whole bar.
// Requirements have to rise along the list, as each is measured from the one before.
float Totalizer::GetNormalizedFillAmount(int p) const {
    float sum = 0;
    int prev = 0;
    const float length = normalizedSectionLength;
    for (int s : sections) {
        if (s >= p) {
            // A first requirement of 0 at 0 points is a sector of no width: nothing of it fills.
            if (s != prev) sum += static_cast<float>(p - prev) / static_cast<float>(s - prev) * length;
            Log::Info(Formatter::Format("<color=red>[Totalizer:GetNormalizedFillAmount] fill {0}</color>", sum));
            break;
        }
        prev = s;
        sum += length;
    }
    return std::clamp(sum, 0.f, 1.f);
}

// The milestones are refreshed before the save, so what is stored follows the points just shown.
void Totalizer::SetProgress(float target, bool animate) {
    if (sliderFill) sliderFill->SetFill(target, animate);
    for (const auto& m : milestones)
        if (m) m->UpdateForBonusPoints();
    TotalizerData::Save(*this);
}

void Totalizer::SetProgress() {
    const int p = EventManager::BonusPoints();
    LogBonusPoints(p);
    if (!TotalizerData::HasSave()) TotalizerData::Save(*this);
    SetProgress(GetNormalizedFillAmount(p), true);
}

void Totalizer::ProcessHeldBonusPoints() {
    const int points = EventManager::HeldBonusPoints();
    if (points <= 0) return;
    Log::Info(Formatter::Format("<color=green>[Totalizer:Init] Doing bonus for {0}</color>", points));
    // The points move in one step, so leaving the home during the flight loses none.
    EventManager::SetHeldBonusPoints(0);
    EventManager::SetBonusPoints(EventManager::BonusPoints() + points);
    StartCoroutine(DoBonusPoints(points));
}

Routine Totalizer::DoBonusPoints(int points) {
    co_await WaitForSeconds(0.5f);
    if (currencyExplosion) {
        if (auto icon = Quobix::Wheel::WheelUtils::LoadEventSprite(Quobix::Wheel::WheelUtils::VORL_ICON))
            currencyExplosion->set_sprite(icon);
        // The cap limits the icons that fly, not the points, which were already added in full.
        currencyExplosion->Trigger(std::min(points, MAX_ICONS), currencyExplosionFromTransform.get(),
                                   currencyExplosionToTransform.get());
    }
    co_await WaitForSeconds(1.75f);
    // The bar moves 2.25 seconds after the start, once the icons have had time to fly. The points
    // are read afresh here, so any added meanwhile are shown too.
    SetProgress();
    Log::Info(Formatter::Format("<color=green>[Totalizer:DoBonusPoints] Bonus points now = {0}</color>",
                                EventManager::BonusPoints()));
}

void Totalizer::MilestoneOnMilestoneClickOnEvent(Milestone* milestone) {
    if (!milestone) return;
    // Only the Unlocked state pays, so clicking a milestone not yet reached or already collected
    // gives nothing. The save follows the payment so that it can hold the new collected state.
    if (milestone->Status() == MilestoneStatus::Unlocked) Collect(milestone);
    TotalizerData::Save(*this);
    milestone->UpdateForBonusPoints();
}

// Pays by type and marks the milestone collected last. An unknown type returns before DoCollect,
// so its milestone is neither marked nor reported.
void Totalizer::Collect(Milestone* milestone) {
    const MilestoneRewardData& data = milestone->Data();
    Log::Info("<color=magenta>[BrevaTotalizer:QixTotalizerOnCollect] " + data.Id + "</color>");
    if (data.Type == MilestoneRewardData::SKIN) {
        PlayerData* player = PlayerData::Instance();
        // A skin already owned through another way is not given again, yet the milestone still
        // counts as collected below.
        if (player && !player->IsSkinUnlocked(data.RawData)) {
            player->SetSkinUnlocked(data.RawData);
            player->SaveData();
        }
    } else if (data.Type == MilestoneRewardData::EXPERIENCE) {
        Log::Info(Formatter::Format("<color=cyan>[BrevaTotalizer:QixTotalizerOnReached] Give EXP {0}</color>", data.RawData));
        if (HomeManager* home = HomeManager::Instance()) home->AddXpExternal(data.RawData);
        // The counter's own burst, else the one it flies held points with.
        auto* burst = GetComponent<Quobix::UI::QixCurrencyExplosion>();
        if (!burst) burst = currencyExplosion.get();
        if (burst) {
            if (auto icon = Quobix::Wheel::WheelUtils::LoadEventSprite(Quobix::Wheel::WheelUtils::XP_ICON))
                burst->set_sprite(icon);
            burst->Trigger(data.RawData, milestone->GetComponent<RectTransform>(), expTarget.get());
        }
    } else {
        Log::Warning(Formatter::Format("[QixTotalizer:Init] Dont have setting for reward type {0}", data.Type));
        return;
    }
    milestone->DoCollect();
    WheelReport::RecordCollected(data.Id);
}

void Totalizer::DisplayWithAnimation(bool state) {
    // A slide still running is stopped first, or two tweens would pull the same x position toward
    // different ends. The new one starts from wherever the counter is.
    _displayTween.Kill();
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    _displayTween = state ? TweenAnchorPosX(rect, SHOWN_X, 0.2f).SetEase(Ease::OutBack) : TweenAnchorPosX(rect, HIDDEN_X, 0.2f);
}

}  // namespace UI::Totalizer
