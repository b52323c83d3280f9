/*
 * Shows the list of news items and the details of the selected one. The first Show builds the
 * entries from a copy of the manager's items and opens the first; a click on an entry comes back
 * through its Selected event to OpenNews. Opening an item fills the texts, requests the picture
 * and marks the item as read, and the action button then runs the item named by lastNewsIndexOpen.
 */
#include "game/Newsfeed/UI/NewsPopupView.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/Newsfeed/NewsfeedManager.h"
#include "game/foundation/CoroutineManager.h"
#include "game/foundation/KitCalls.h"

namespace Quobix::Newsfeed::UI::View {

// The event is sent before an item is opened, so its id is -1 until one has been. It carries a
// list position, not the item's own Id.
void NewsPopupView::Show() {
    KitCalls::Properties p = KitCalls::Properties::object();
    p["id"] = lastNewsIndexOpen;
    KitCalls::CustomEvent("newsfeed_open_popup", p);
    if (!Initialized) Init();
    // Applies while nothing has been opened yet. It goes through OpenNews, so showing the popup
    // also marks the first item as read.
    if (lastNewsIndexOpen < 0 && !newsViews.empty() && newsViews.front()) OpenNews(newsViews.front().get());
    if (blocker) blocker->SetActive(true);
    gameObject()->SetActive(true);
}

void NewsPopupView::Hide() {
    if (blocker) blocker->SetActive(false);
    gameObject()->SetActive(false);
}

void NewsPopupView::Init() {
    news = NewsfeedManager::News();
    for (size_t i = 0; i < news.size(); ++i) {
        if (!listItemNewsfeedthumbTemplate) break;
        engine::GameObject* entry = engine::Instantiate(listItemNewsfeedthumbTemplate, thumbNewsItemContainer.get());
        auto* view = entry ? entry->GetComponent<ListItemNewsfeeedThumbView>() : nullptr;
        // A skipped entry makes newsViews shorter than news, but each view keeps its position in
        // news. Use Index() to find the item, not the place in newsViews.
        if (!view) continue;
        entry->set_name("NewsItem" + std::to_string(i));
        view->Init(static_cast<int>(i), news[i]);
        view->Selected.Subscribe(this, &NewsPopupView::OnNewsViewSelected);
        newsViews.emplace_back(view);
    }
    if (cTAButton) cTAButton->onClick.Subscribe(this, [this] { OnCTAButtonClicked(); });
    // Keeps later openings from adding the entries and the button handler a second time.
    Initialized = true;
}

// Does nothing for the item already open, so clicking it again sends no event and does not reload
// the picture.
void NewsPopupView::OpenNews(ListItemNewsfeeedThumbView* newsView) {
    if (!newsView || newsView->Index() == lastNewsIndexOpen) return;
    const NewsModel& item = newsView->NewsData();
    if (titleText) titleText->set_text(NewsfeedManager::GetNewsTitle(item));
    if (contentText) contentText->set_text(NewsfeedManager::GetNewsContent(item));
    KitCalls::Properties p = KitCalls::Properties::object();
    p["id"] = item.Id;
    KitCalls::CustomEvent("newsfeed_open_news", p);
    if (cTAButton) cTAButton->gameObject()->SetActive(!item.Resource.empty());
    // Raised even when the item has no picture, so that one still loading for the previous item is
    // dropped. If request 4 arrives after the counter reached 5, its texture is ignored.
    ++_pictureRequest;
    if (!item.MainImage.empty())
        if (auto* host = Quobix::Coroutines::CoroutineManager::Instance()) {
            engine::Ref<NewsPopupView> self(this);
            const uint64_t request = _pictureRequest;
            host->StartExternalCoroutine(item.GetTexture(TextureType::Main, [self, request](std::shared_ptr<engine::Texture> t) {
                if (self && self->_pictureRequest == request) self->MainImageTextureLoadad(std::move(t));
            }));
        }
    const std::string key = NewsfeedManager::ReadPlayerPrefKey(item.Id);
    // The flag is checked first so that the unread count drops once per item, however often it is
    // opened.
    if (!engine::PlayerPrefs::HasKey(key)) {
        engine::PlayerPrefs::SetInt(key, 1);
        engine::PlayerPrefs::Save();
        NewsfeedManager::ConsumeRooster();
        newsView->DisableRooster();
    }
    lastNewsIndexOpen = newsView->Index();
}

void NewsPopupView::OnNewsViewSelected(ListItemNewsfeeedThumbView* newsView) { OpenNews(newsView); }

// The range check covers the state before any item is open, when the index is -1. The popup closes
// whether or not an action ran.
void NewsPopupView::OnCTAButtonClicked() {
    if (lastNewsIndexOpen >= 0 && lastNewsIndexOpen < static_cast<int>(news.size()))
        NewsfeedManager::RunAction(news[static_cast<size_t>(lastNewsIndexOpen)]);
    Hide();
}

void NewsPopupView::MainImageTextureLoadad(std::shared_ptr<engine::Texture> texture) {
    ShowPicture(mainImage.get(), texture);
}

}  // namespace Quobix::Newsfeed::UI::View
