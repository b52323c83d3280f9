/*
 * Builds one carousel card per skin that may be shown, then keeps the cards, the select button and
 * the player's chosen skin in step. Start creates the cards once and subscribes to the scroll
 * view, whose highlight events lead to OnSkinHighlighted; opening the popup and selecting a skin
 * call that method directly. Skins are identified by skinIndex, while the highlighted card is held
 * as a position in _slotList, so the two numbers must not be mixed.
 */
#include "game/home/HomeSkins.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/App.h"
#include "game/foundation/Links.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Tuning.h"
#include "game/home/CarouselLayout.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeSkinSlot.h"
#include "game/home/PopupContent.h"
#include "game/home/SkinManager.h"
#include "game/ui/SnapScrollView.h"

using engine::Ease;

namespace {

// The label of a live-event milestone whose reward is this skin, when the model has one.
std::optional<std::string> MilestoneLabel(int skinIndex) {
    // The first matching reward with a non-empty label wins. Ids are compared as text, so skin 7
    // matches a reward id of "7" but not "07".
    auto& table = Links::RewardTable();
    if (!table.HasTable()) return std::nullopt;
    const std::string id = std::to_string(skinIndex);
    for (const Links::ModelReward& r : table.Rewards())
        if (r.type == "skin" && r.rewardId == id && !r.label.empty()) return r.label;
    return std::nullopt;
}

}  // namespace

void HomeSkins::Awake() {
    if (skinsPopupObject) skinsPopupObject->SetActive(false);
}

void HomeSkins::Start() {
    BuildCards();
    if (scrollView)
        if (auto* snap = scrollView->GetComponent<Quobix::UI::SnapScrollView>())
            snap->OnElementHighlighted.Subscribe(this, &HomeSkins::OnSkinHighlighted);
    if (newSkinNotificationObject) newSkinNotificationObject->SetActive(App::Instance() && App::Instance()->hasUnlockedSkin);
}

void HomeSkins::BuildCards() {
    SkinManager* skins = SkinManager::Instance();
    if (!skins || !slotTemplate || !slotParent) return;
    const bool currency = Tuning::Get<CurrencyConfig>().UseCurrency;
    PlayerData* data = PlayerData::Instance();
    // Filtered into a list first, because each card's position is computed from the final count.
    std::vector<const SkinParameters*> shown;
    for (const auto& s : skins->Skins) {
        if (!s) continue;
        const bool unlocked = data->IsSkinUnlocked(s->skinIndex);
        // A skin tied to an event gets a card only once it is unlocked, and the currency variant
        // below asks the same of every skin. This is decided when the cards are built; opening the
        // popup only refreshes the cards that exist.
        if (s->eventName != SkinParameters::EventName::None && !unlocked) continue;
        if (currency && !unlocked) continue;
        shown.push_back(s.get());
    }
    const int c = static_cast<int>(shown.size());
    for (int i = 0; i < c; ++i) {
        const SkinParameters* s = shown[static_cast<size_t>(i)];
        engine::GameObject* go = engine::Instantiate(slotTemplate, slotParent.get());
        HomeSkinSlot* slot = go ? go->GetComponent<HomeSkinSlot>() : nullptr;
        if (!slot) continue;
        go->set_name("SkinCard_" + std::to_string(s->skinIndex));
        go->SetActive(true);
        slot->SetParameters(s);
        // An achievement takes precedence, even on an unlocked skin. The milestone label is looked
        // up only for a locked skin without one.
        if (auto a = Links::AchievementManager->GetAchievementForSkin(s->skinIndex)) slot->SetAchievement(*a);
        else if (!data->IsSkinUnlocked(s->skinIndex))
            if (auto label = MilestoneLabel(s->skinIndex)) slot->SetMilestoneLabel(*label);
        const float w = go->GetComponent<engine::RectTransform>()->rect().width;
        // The card sits at the negative of this value: with XPosition 300 it lies at -300, and
        // moving the content to 300 brings it to the centre.
        slot->SetXPosition(CarouselLayout::CardPosition(w, i, c));
        // Laid out in a row on the content: the content at XPosition centres the card.
        go->GetComponent<engine::RectTransform>()->set_anchoredPosition({static_cast<float>(-slot->XPosition()), 0});
        _slotList.emplace_back(slot);
    }
    // Wide enough that the view's bounds let every card reach the centre.
    if (!_slotList.empty() && scrollView && scrollView->content) {
        const float w = _slotList.front()->GetComponent<engine::RectTransform>()->rect().width;
        engine::RectTransform* view = scrollView->GetComponent<engine::RectTransform>();
        const float viewWidth = view ? view->rect().width : w;
        const engine::Vector2 size = scrollView->content->sizeDelta();
        // With five cards 200 wide in a view of 600, the content becomes 1000 + 600 - 200 = 1400.
        // That is 800 more than the view, exactly the distance from the first card's centre to the
        // last one's.
        scrollView->content->set_sizeDelta({w * static_cast<float>(_slotList.size()) + viewWidth - w, size.y});
    }
}

void HomeSkins::DisplayWithAnimation(bool state) {
    // Stops a slide still under way, so that two tweens don't drive the same x.
    _displayTween.Kill();
    if (!buttonTransfrom) return;
    _displayTween = engine::TweenAnchorPosX(buttonTransfrom.get(), state ? IN_X : OUT_X, 0.2f);
    if (state) _displayTween.SetEase(Ease::OutBack);
}

// Takes a position in _slotList. The index is stored and the zoom applied before the range check,
// so an index outside the list unzooms the cards and leaves the buttons as they were.
void HomeSkins::OnSkinHighlighted(int index) {
    _currentSelectedSkin = index;
    for (size_t i = 0; i < _slotList.size(); ++i)
        if (_slotList[i]) _slotList[i]->SetZoom(static_cast<int>(i) == index);
    if (index < 0 || index >= static_cast<int>(_slotList.size()) || !_slotList[static_cast<size_t>(index)]) return;
    const SkinParameters* s = _slotList[static_cast<size_t>(index)]->CurrentParameters();
    // A card without parameters counts as locked.
    const bool unlocked = s && PlayerData::Instance()->IsSkinUnlocked(s->skinIndex);
    if (lockedObject) lockedObject->SetActive(!unlocked);
    if (selectSkinButton) selectSkinButton->SetActive(unlocked);
}

void HomeSkins::CALLBACK_BUTTON_OpenSkins() {
    // Closing stays blocked until the callback passed to PopupContent::Open sets this again.
    _canClosePopup = false;
    if (skinsPopupObject) skinsPopupObject->SetActive(true);
    App* app = App::Instance();
    const int current = app ? app->currentSkinIndex : 0;
    engine::RectTransform* content = scrollView ? scrollView->content.get() : nullptr;
    for (size_t i = 0; i < _slotList.size(); ++i) {
        HomeSkinSlot* slot = _slotList[i].get();
        if (!slot || !slot->CurrentParameters()) continue;
        const int id = slot->CurrentParameters()->skinIndex;
        slot->SetSelected(id == current);
        // Read again at each opening, since a skin may have been unlocked after its card was
        // built.
        slot->SetUnlocked(PlayerData::Instance()->IsSkinUnlocked(id));
        if (id == current) {
            // Jumps to the current skin without a tween, then highlights it directly rather than
            // waiting for an event from the scroll view.
            if (content) content->set_anchoredPosition({static_cast<float>(slot->XPosition()), 0});
            OnSkinHighlighted(static_cast<int>(i));
        }
    }
    if (app && app->hasUnlockedSkin) {
        // Cleared in App as well as on screen, because Start reads this flag to decide whether the
        // badge shows.
        app->hasUnlockedSkin = false;
        if (newSkinNotificationObject) newSkinNotificationObject->SetActive(false);
    }
    // Lets the callback notice that this component is gone by the time the opening ends.
    engine::Ref<HomeSkins> self(this);
    PopupContent::Open(skinContentTransform.get(), [self] {
        if (self) self->_canClosePopup = true;
    });
}

void HomeSkins::CALLBACK_BUTTON_CloseSkins() {
    if (!_canClosePopup) return;
    _canClosePopup = false;
    PopupContent::Close(skinContentTransform.get(), engine::Ref<engine::Component>(this), skinsPopupObject);
}

void HomeSkins::CALLBACK_BUTTON_SelectSkin() {
    // The stored index can lie outside the list: OnSkinHighlighted keeps whatever it receives, and
    // the initial 0 is out of range when there are no cards.
    if (_currentSelectedSkin < 0 || _currentSelectedSkin >= static_cast<int>(_slotList.size())) return;
    HomeSkinSlot* chosen = _slotList[static_cast<size_t>(_currentSelectedSkin)].get();
    App* app = App::Instance();
    if (!chosen || !chosen->CurrentParameters() || !app) return;
    // Set before OnChangeSkin, so that anything it runs already finds the new index.
    app->currentSkinIndex = chosen->CurrentParameters()->skinIndex;
    if (HomeManager* home = HomeManager::Instance()) home->OnChangeSkin();
    engine::RectTransform* content = scrollView ? scrollView->content.get() : nullptr;
    for (size_t i = 0; i < _slotList.size(); ++i) {
        HomeSkinSlot* slot = _slotList[i].get();
        if (!slot || !slot->CurrentParameters()) continue;
        const bool current = slot->CurrentParameters()->skinIndex == app->currentSkinIndex;
        slot->SetSelected(current);
        if (!current) continue;
        if (content) {
            // Ends any other tween on the content first, which would pull against this one.
            engine::Tweens::Kill(content);
            engine::TweenAnchorPosX(content, static_cast<float>(slot->XPosition()), 0.2f);
        }
        OnSkinHighlighted(static_cast<int>(i));
    }
}
