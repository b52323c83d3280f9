/*
 * Carries prize data from the configuration table to the wheel and the wheel's results back to the
 * player. ShowWheel empties the result cache, fills the slices, shows the wheel and subscribes to
 * its events; each stop then adds a slice index to the cache. The end of a showing removes the
 * handlers but leaves the cache, which RewardResultCache pays and empties later. Results must
 * therefore be paid before the next opening, which drops whatever is still cached.
 */
#include "game/home/WheelUtils.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/Model/CMWheelReward.h"
#include "game/foundation/Links.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/home/EventManager.h"
#include "game/home/SkinManager.h"
#include "game/home/SkinParameters.h"
#include "game/home/Wheel.h"
#include "game/home/WheelReport.h"

using engine::Log;
using Quobix::Config::ConfigModelManager;
using Quobix::Config::Model::CMWheelReward;
using Quobix::Events::EventManager;

namespace Quobix::Wheel {

namespace {

std::vector<int>& Cache() {
    static std::vector<int> cache;
    return cache;
}

int& Loads() {
    static int loads = 0;
    return loads;
}

// The handlers WheelUtils keeps on each wheel it opened, so that a wheel shown again
// before it ended is not given them twice.
struct Handlers {
    // 0 stands for not subscribed; ShowWheel tests for it before it subscribes either handler.
    engine::EventToken end = 0, result = 0;
};
std::map<uint64_t, Handlers>& Subscribed() {
    static std::map<uint64_t, Handlers> subscribed;
    return subscribed;
}
// Packs the object's index into the high 32 bits and its generation into the low 32, so a new
// wheel that reuses an old index still gets its own entry.
uint64_t KeyOf(const Wheel* w) {
    const engine::ObjectId id = w->id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 4 keeps the null character in the set; without it the string would end
    // after the colon. Separators are refused so that a configured name cannot lead out of the
    // textures folder.
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

// A value read from the remote model: a negative amount counts as nothing.
int Amount(const CMWheelReward& row) {
    if (row.value >= 0) return row.value;
    Log::Warning("[WheelUtils] wheel reward " + row.id + " has the negative value " + std::to_string(row.value) +
                 "; it counts as 0");
    return 0;
}

// Both the opening and the payment go through this check, so a skin outside the catalogue neither
// fills a slice nor gets unlocked. Without a skin manager every skin counts as unknown.
const SkinParameters* SkinOf(const CMWheelReward& row) {
    SkinManager* skins = SkinManager::Instance();
    const SkinParameters* skin = skins ? skins->GetSkinWithIndex(row.value) : nullptr;
    if (!skin)
        Log::Warning("[WheelUtils] wheel reward " + row.id + " names the skin " + std::to_string(row.value) +
                     ", which is not in the catalogue; the slice is skipped");
    return skin;
}

// The pictures of one opening: each name is read once, a failed read is remembered too.
class SpriteTable {
public:
    std::shared_ptr<engine::Sprite> Get(const std::string& name) {
        auto it = _sprites.find(name);
        if (it != _sprites.end()) return it->second;
        auto sprite = WheelUtils::LoadEventSprite(name);
        // A null sprite is stored as well, so a missing picture used by several rows is looked up
        // and logged once per opening.
        _sprites.emplace(name, sprite);
        return sprite;
    }

private:
    std::map<std::string, std::shared_ptr<engine::Sprite>> _sprites;
};

// The links' view of the wheel: the wheel of the scene on screen.
struct WheelService : Links::IWheel {
    bool Show(int spins, bool headerImage, std::function<void()> onEnd) override {
        Wheel* wheel = Wheel::Current();
        if (!wheel) return false;
        // The handler needs its own token, which exists only after Subscribe returns. Sharing it
        // lets the handler read the value assigned afterwards and take itself off, so onEnd serves
        // a single showing.
        auto token = std::make_shared<engine::EventToken>(0);
        *token = wheel->OnEnd.Subscribe(wheel, [token, onEnd](Wheel* w) {
            w->OnEnd.Unsubscribe(*token);
            if (onEnd) onEnd();
        });
        if (WheelUtils::ShowWheel(wheel, spins, headerImage)) return true;
        // The wheel did not open, so the handler must go; otherwise a later showing would call
        // this caller's onEnd.
        wheel->OnEnd.Unsubscribe(*token);
        return false;
    }
    bool IsResultCacheEmpty() override { return WheelUtils::IsResultCacheEmpty(); }
};
WheelService wheelService;

}  // namespace

std::shared_ptr<engine::Sprite> WheelUtils::LoadEventSprite(const std::string& name) {
    if (!IsPlainFileName(name)) {
        Log::Warning("[WheelUtils] the picture name '" + name + "' is not a plain file name; it counts as missing");
        return nullptr;
    }
    // Counts attempts, so a picture that fails to load is included, while a refused name is not.
    ++Loads();
    const std::string path = engine::Application::dataPath() + "/" + TEXTURES + name + ".png";
    auto sprite = engine::Sprite::Load(path);
    if (sprite) sprite->name = name;
    else Log::Warning("[WheelUtils] no picture " + std::string(TEXTURES) + name);
    return sprite;
}

int WheelUtils::SpriteLoads() { return Loads(); }

bool WheelUtils::ShowWheel(Wheel* wheel, int spins, bool showHeaderImage, const std::string& opener) {
    const std::string who = !opener.empty() ? opener : (showHeaderImage ? "eventMatch" : "home");
    ClearResultCache();
    auto fail = [&](const std::string& why) {
        Log::Error("[WheelUtils.ShowWheel] the wheel does not open: " + why);
        WheelReport::BeginShowing(who, spins, false);
        return false;
    };
    if (!wheel) return fail("there is no wheel in this scene");
    const auto table = ConfigModelManager::GetConfigModel<CMWheelReward>();
    if (!table || table.size() == 0) return fail("the configuration model holds no wheel table");

    // Each picture is shared by all rows of this opening that name it. A failure in the loop
    // leaves earlier slices already filled, but the wheel is not shown.
    SpriteTable sprites;
    for (const auto& row : table.Rows()) {
        if (!row) continue;
        const int amount = Amount(*row);
        // The row's own icon is the slice picture, and the burst icon depends on the type. Only
        // "vorl" rows are marked as collected; "xp" rows fly their burst elsewhere. A value of -5
        // gives the amount and the label 0.
        if (row->type == "xp" || row->type == "vorl") {
            const bool xp = row->type == "xp";
            auto picture = sprites.Get(row->icon);
            auto burst = sprites.Get(xp ? XP_ICON : VORL_ICON);
            if (!picture || !burst)
                return fail("wheel reward " + row->id + " misses its picture '" + (picture ? std::string(xp ? XP_ICON : VORL_ICON) : row->icon) + "'");
            wheel->InitSlice(row->index, !xp, false, static_cast<uint32_t>(amount), picture, burst, std::to_string(amount));
        } else if (row->type == "skin") {
            const SkinParameters* skin = SkinOf(*row);
            if (!skin) continue;
            wheel->InitSlice(row->index, false, true, 1, skin->skinIcon, nullptr, "");
        }
    }
    wheel->Show(spins, sprites.Get(VORL_ICON), showHeaderImage);
    WheelReport::BeginShowing(who, spins, true);

    // Subscribed once per wheel until it ends. A second subscription would put every result into
    // the cache twice and so pay it twice.
    Handlers& h = Subscribed()[KeyOf(wheel)];
    if (!h.end) h.end = wheel->OnEnd.Subscribe(wheel, [](Wheel* w) { WheelUtils::OnWheelEnd(w); });
    if (!h.result)
        h.result = wheel->OnResult.Subscribe(wheel, [](Wheel* w, int index) { WheelUtils::OnWheelResult(w, index); });
    return true;
}

bool WheelUtils::IsResultCacheEmpty() { return Cache().empty(); }
void WheelUtils::ClearResultCache() { Cache().clear(); }
const std::vector<int>& WheelUtils::ResultCache() { return Cache(); }

void WheelUtils::OnWheelResult(Wheel*, int rewardSliceIndex) {
    Cache().push_back(rewardSliceIndex);
    WheelReport::RecordResult(rewardSliceIndex);
}

// Removes both handlers and forgets the wheel, so its next opening subscribes afresh. The cached
// results stay for the payment.
void WheelUtils::OnWheelEnd(Wheel* wheel) {
    if (!wheel) return;
    auto it = Subscribed().find(KeyOf(wheel));
    if (it == Subscribed().end()) return;
    wheel->OnEnd.Unsubscribe(it->second.end);
    wheel->OnResult.Unsubscribe(it->second.result);
    Subscribed().erase(it);
}

void WheelUtils::RewardResultCache(int multiplier) {
    // With nothing cached the recorded payment is left alone, so a further call after paying does
    // not overwrite the showing's multiplier.
    if (Cache().empty()) return;
    const auto table = ConfigModelManager::GetConfigModel<CMWheelReward>();
    const auto rows = table.Rows();
    PlayerData* data = PlayerData::Instance();
    // A slice won twice is in the cache twice and pays twice: two wins of 10 event points with
    // multiplier 2 add 40.
    for (int index : Cache()) {
        auto row = std::find_if(rows.begin(), rows.end(), [index](const auto& r) { return r && r->index == index; });
        if (row == rows.end()) {
            Log::Warning("[WheelUtils.RewardResultCache] no wheel reward for slice " + std::to_string(index) + "; skipped");
            continue;
        }
        const CMWheelReward& r = **row;
        if (r.type == "skin") {
            // The multiplier has no effect on a skin, and one already unlocked, even earlier in
            // this loop, is passed over.
            if (!SkinOf(r) || !data || data->IsSkinUnlocked(r.value)) continue;
            data->SetSkinUnlocked(r.value);
            data->SaveData();
        } else if (r.type == "xp") {
            if (RankManager* ranks = RankManager::Instance()) ranks->AddXpReward(Amount(r) * multiplier);
        } else if (r.type == "vorl") {
            // The points are added to those already held, so earlier held points are kept.
            EventManager::SetHeldBonusPoints(EventManager::HeldBonusPoints() + Amount(r) * multiplier);
            if (data) data->SaveData();
        }
    }
    WheelReport::RecordPayment(multiplier);
    Cache().clear();
}

void WheelUtils::Link() {
    // The service looks up the current wheel on each call, so this link stays valid when the scene
    // changes.
    Links::Wheel.Set([] { return &wheelService; });
    Links::RewardWheelResults.Set([](int multiplier) { RewardResultCache(multiplier); });
}

void WheelUtils::Reset() {
    Cache().clear();
    Subscribed().clear();
}

}  // namespace Quobix::Wheel
