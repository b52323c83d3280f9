/*
 * Fills one list entry from a news item and reports clicks on it. Init sets the title and the
 * unread dot at once, while the thumbnail stays hidden until its texture arrives through a
 * callback. ShowPicture is shared with the popup, which uses it for the large picture.
 */
#include "game/Newsfeed/UI/ListItemNewsfeeedThumbView.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Newsfeed/NewsfeedManager.h"
#include "game/foundation/CoroutineManager.h"

namespace Quobix::Newsfeed::UI::View {

// A missing texture hides the object, so a failed load leaves no empty frame or earlier picture on
// screen. The object is shown again only after its sprite is set.
void ShowPicture(engine::Image* image, const std::shared_ptr<engine::Texture>& texture) {
    if (!image) return;
    if (!texture) {
        image->gameObject()->SetActive(false);
        return;
    }
    const engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    image->set_sprite(engine::Sprite::Create(texture, whole, {0, 0}, 100.f));
    image->set_preserveAspect(true);
    image->gameObject()->SetActive(true);
}

void ListItemNewsfeeedThumbView::Init(int index, const NewsModel& newsData) {
    _index = index;
    _newsData = newsData;
    if (titleText) titleText->set_text(NewsfeedManager::GetNewsTitle(newsData));
    // Hidden before the load starts, so that a texture delivered straight away is not hidden again
    // afterwards.
    if (thumbImage) thumbImage->gameObject()->SetActive(false);
    if (!newsData.ThumbImage.empty())
        if (auto* host = Quobix::Coroutines::CoroutineManager::Instance()) {
            engine::Ref<ListItemNewsfeeedThumbView> self(this);
            // The load runs on the shared coroutine host, not on this entry, so the callback
            // checks its reference before using it.
            host->StartExternalCoroutine(newsData.GetTexture(TextureType::Thumb, [self](std::shared_ptr<engine::Texture> t) {
                if (self) self->SmallImageTextureLoadad(std::move(t));
            }));
        }
    // The stored read flag decides on the dot, so items read in earlier sessions start without
    // one.
    if (engine::PlayerPrefs::HasKey(NewsfeedManager::ReadPlayerPrefKey(newsData.Id))) DisableRooster();
    else if (rooster) rooster->SetActive(true);
}

void ListItemNewsfeeedThumbView::DisableRooster() {
    if (rooster) rooster->SetActive(false);
}

void ListItemNewsfeeedThumbView::SmallImageTextureLoadad(std::shared_ptr<engine::Texture> texture) {
    ShowPicture(thumbImage.get(), texture);
}

// Passes itself along, so that one handler in the popup can serve all entries.
void ListItemNewsfeeedThumbView::OnClick() { Selected.Invoke(this); }

}  // namespace Quobix::Newsfeed::UI::View
