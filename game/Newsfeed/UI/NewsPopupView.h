#pragma once
// The news popup: the list of active items and the title, text and large picture of the
// open one, with its action button. The list is built at the first opening; later
// openings return to the item opened last.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Newsfeed/NewsModel.h"
#include "game/Newsfeed/UI/ListItemNewsfeeedThumbView.h"

namespace Quobix::Newsfeed::UI::View {

class NewsPopupView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::Transform> thumbNewsItemContainer;
    engine::Ref<engine::Button> cTAButton;
    engine::Prefab listItemNewsfeedthumbTemplate;

    std::vector<NewsModel> news;
    std::vector<engine::Ref<ListItemNewsfeeedThumbView>> newsViews;
    bool Initialized = false;
    int lastNewsIndexOpen = -1;

    void Show();
    void Hide();
    void Init();
    void OpenNews(ListItemNewsfeeedThumbView* newsView);
    void OnNewsViewSelected(ListItemNewsfeeedThumbView* newsView);
    void OnCTAButtonClicked();
    void MainImageTextureLoadad(std::shared_ptr<engine::Texture> texture);

private:
    // Which opening a picture belongs to: one that arrives after another item was opened is dropped.
    uint64_t _pictureRequest = 0;
};

}  // namespace Quobix::Newsfeed::UI::View
