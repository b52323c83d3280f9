#pragma once
// One entry of the news popup's list: the item's title, its thumbnail and a dot while
// the item is unread. Its button selects it.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Newsfeed/NewsModel.h"

namespace engine {
class Texture;
}

namespace Quobix::Newsfeed::UI::View {

class ListItemNewsfeeedThumbView : public engine::MonoBehaviour {
public:
    engine::Event<ListItemNewsfeeedThumbView*> Selected;

    engine::Ref<engine::Image> thumbImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::GameObject> rooster;

    const NewsModel& NewsData() const { return _newsData; }
    int Index() const { return _index; }

    void Init(int index, const NewsModel& newsData);
    void DisableRooster();
    void SmallImageTextureLoadad(std::shared_ptr<engine::Texture> texture);
    void OnClick();

private:
    NewsModel _newsData;
    int _index = -1;
};

// A picture on an image: a sprite over the whole picture at 100 pixels per unit, aspect
// kept; none hides the image.
void ShowPicture(engine::Image* image, const std::shared_ptr<engine::Texture>& texture);

}  // namespace Quobix::Newsfeed::UI::View
