/*
 * Builds one card per offered mode at start, then opens, closes and drives the carousel. Scrolling
 * only changes which card is zoomed; the mode changes when a card is picked, and the selection
 * marks are then redrawn from the mode manager's state. A card's index in the slot list is what
 * links a highlight event to its card. The close flag is shared by opening and closing, so that a
 * popup still animating ignores the close button.
 */
#include "game/home/HomeModes.h"

#include "engine/core/Prefab.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/home/CarouselLayout.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeModeSlot.h"
#include "game/home/PopupContent.h"
#include "game/match/GameModeManager.h"
#include "game/ui/SnapScrollView.h"

using engine::Ease;

void HomeModes::Awake() {
    if (modePopupObject) modePopupObject->SetActive(false);
}

void HomeModes::Start() {
    GameModeManager* modes = GameModeManager::Instance();
    // Without a template, a parent or a mode manager no cards are made; the code below copes with
    // an empty slot list.
    if (slotTemplate && slotParent && modes) {
        std::vector<GameModeManager::Mode> offered;
        for (const auto& m : modes->references.gameModes)
            if (m && m->showInPopup) offered.push_back(m);
        // Placed by the number of cards, so a mode left out does not put them off centre.
        const int n = static_cast<int>(offered.size());
        for (int k = 0; k < n; ++k) {
            engine::GameObject* go = engine::Instantiate(slotTemplate, slotParent.get());
            HomeModeSlot* slot = go ? go->GetComponent<HomeModeSlot>() : nullptr;
            if (!slot) continue;
            go->set_name("ModeCard_" + offered[static_cast<size_t>(k)]->id);
            go->SetActive(true);
            // The width is read from the made card, since the card's place in the row is computed
            // from it.
            const float w = go->GetComponent<engine::RectTransform>()->rect().width;
            slot->SetGameMode(offered[static_cast<size_t>(k)]);
            slot->SetXPosition(CarouselLayout::CardPosition(w, k, n));
            // Laid out in a row on the content: the content at XPosition centres the card.
            go->GetComponent<engine::RectTransform>()->set_anchoredPosition({static_cast<float>(-slot->XPosition()), 0});
            _slotList.emplace_back(slot);
        }
    }
    // Wide enough that the view's bounds let every card reach the centre.
    if (!_slotList.empty() && scrollView && scrollView->content) {
        const float w = _slotList.front()->GetComponent<engine::RectTransform>()->rect().width;
        engine::RectTransform* view = scrollView->GetComponent<engine::RectTransform>();
        const float viewWidth = view ? view->rect().width : w;
        const engine::Vector2 size = scrollView->content->sizeDelta();
        // One view width plus one card width for each card after the first: three cards 200 wide
        // in a view 300 wide give 3 * 200 + 300 - 200 = 700. The height is left as it was.
        scrollView->content->set_sizeDelta({w * static_cast<float>(_slotList.size()) + viewWidth - w, size.y});
    }
    if (scrollView)
        if (auto* snap = scrollView->GetComponent<Quobix::UI::SnapScrollView>())
            snap->OnElementHighlighted.Subscribe(this, &HomeModes::OnModeHighlighted);
}

// Exactly one card is zoomed for a valid index; an index outside the list leaves all of them
// small.
void HomeModes::OnModeHighlighted(int index) {
    for (size_t i = 0; i < _slotList.size(); ++i)
        if (_slotList[i]) _slotList[i]->SetZoom(static_cast<int>(i) == index);
}

void HomeModes::DisplayWithAnimation(bool state) {
    // The running slide is stopped first, or two tweens would pull the same x towards different
    // ends when the state flips within 0.2 seconds.
    _displayTween.Kill();
    if (!buttonTransfrom) return;
    _displayTween = engine::TweenAnchorPosX(buttonTransfrom.get(), state ? IN_X : OUT_X, 0.2f);
    if (state) _displayTween.SetEase(Ease::OutBack);
}

// Brings a card to the centre and zooms it. A card with XPosition 200 sits at -200 on the content,
// so moving the content to 200 puts the card at 0. The zoom is set here directly and does not wait
// for a highlight event from the scroll view.
void HomeModes::Recentre(HomeModeSlot* slot, size_t index, bool tween) {
    engine::RectTransform* content = scrollView ? scrollView->content.get() : nullptr;
    if (content) {
        const float x = static_cast<float>(slot->XPosition());
        if (tween) {
            // Ends an earlier move of the content, so that quick picks of two cards do not fight
            // over its position.
            engine::Tweens::Kill(content);
            engine::TweenAnchorPosX(content, x, 0.2f);
        } else {
            content->set_anchoredPosition({x, 0});
        }
    }
    OnModeHighlighted(static_cast<int>(index));
}

void HomeModes::CALLBACK_BUTTON_OpenGameModes() {
    // Stays false until the opening animation reports its end, so a close pressed before then is
    // ignored.
    _canClosePopup = false;
    if (modePopupObject) modePopupObject->SetActive(true);
    GameModeManager* modes = GameModeManager::Instance();
    for (size_t i = 0; i < _slotList.size(); ++i) {
        HomeModeSlot* slot = _slotList[i].get();
        if (!slot) continue;
        const bool current = modes && slot->CurrentModeParameters() == modes->CurrentMode();
        slot->SetSelected(current);
        // Jumps without a tween, so the popup opens with the current mode already in the centre.
        if (current) Recentre(slot, i, false);
    }
    // The callback runs later and the picker may be destroyed by then, hence the checked reference
    // and not a bare this.
    engine::Ref<HomeModes> self(this);
    PopupContent::Open(skinContentTransform.get(), [self] {
        if (self) self->_canClosePopup = true;
    });
}

void HomeModes::CALLBACK_BUTTON_CloseGameModes() {
    if (!_canClosePopup) return;
    // Cleared at once, so a second press during the closing animation does not start another
    // close.
    _canClosePopup = false;
    PopupContent::Close(skinContentTransform.get(), engine::Ref<engine::Component>(this), modePopupObject);
}

void HomeModes::CALLBACK_BUTTON_SelectMode(HomeModeSlot* slot) {
    GameModeManager* modes = GameModeManager::Instance();
    if (!slot || !modes) return;
    // A copy taken before the switch, since the analytics event needs both the old and the new
    // mode.
    const GameModeManager::Mode previous = modes->CurrentMode();
    const GameModeManager::Mode next = slot->CurrentModeParameters();
    // Picking the mode already in use sends no event, but the rest still runs and recentres its
    // card.
    if (next != previous)
        if (AnalyticsController* a = QuobixServiceLocator::Analytics())
            a->GameModeClicked(next ? next->id : "", previous ? previous->id : "");
    // The manager is updated before the home screen is told and before the cards compare
    // themselves with CurrentMode().
    modes->SetCurrentMode(next);
    if (HomeManager* home = HomeManager::Instance()) home->OnChangeGameMode();
    for (size_t i = 0; i < _slotList.size(); ++i) {
        HomeModeSlot* s = _slotList[i].get();
        if (!s) continue;
        const bool current = s->CurrentModeParameters() == modes->CurrentMode();
        s->SetSelected(current);
        if (current) Recentre(s, i, true);
    }
}
