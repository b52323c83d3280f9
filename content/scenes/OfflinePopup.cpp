/*
 * Builds the offline message and the video screen as one object tree in a single call, then hands
 * the parts to a FlightModeController. The controller comes first because the canvas hangs under
 * its object and both close buttons hold a reference to it. Taps travel back through those buttons
 * to HidePopup and CloseAd.
 */
#include "content/scenes/OfflinePopup.h"

#include "content/scenes/ScreenBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/home/FlightModeController.h"

using namespace engine;

namespace content::screens {

void AddFlightModeController() {
    GameObject* root = GameObject::Create("FlightModeController");
    auto* c = root->AddComponent<FlightModeController>();
    GameObject* canvas = ScreenCanvas("OfflineCanvas", 50, root->transform());

    GameObject* blocker = Fill("OfflinePopup", canvas->transform());
    Box(blocker, Color(0, 0, 0, 0.7f));
    GameObject* panel = Node("Panel", blocker->transform(), {0.5f, 0.5f}, {0, 0}, {440, 300});
    Box(panel, PANEL, Sprite::RoundedRect());
    Text* text = Label(Node("Message", panel->transform(), {0.5f, 0.5f}, {0, 40}, {400, 160}), T("TXT_OFFLINE_MESSAGE"),
                       22, Color::white());
    // Must follow Label, which sets Overflow; otherwise a long translation would run past the
    // 400-unit box on one line.
    text->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    // Both click handlers capture this checked reference, so a tap after the controller is gone
    // does nothing.
    Ref<FlightModeController> self(c);
    Button* close = MakeButton("OfflineCloseButton", panel->transform(), {0.5f, 0.5f}, {0, -95}, {200, 60}, T("TXT_OK"),
                               ACCENT, [self] {
                                   if (self) self->HidePopup();
                               });
    c->_PopUpBlocker = blocker;
    c->_popUpText = text;
    c->_popupCloseButton = close->gameObject();

    GameObject* video = Fill("FakeAdScreen", canvas->transform());
    Box(video, Color::black());
    auto* tall = Fill("TallSurface", video->transform())->AddComponent<RawImage>();
    auto* shortSurface = Fill("ShortSurface", video->transform())->AddComponent<RawImage>();
    GameObject* counter = Node("Countdown", video->transform(), {1, 1}, {-50, -50}, {60, 60});
    Image* fill = Box(counter, ACCENT, Sprite::Circle());
    // Box has just set the type to Sliced because it was given a sprite, so Filled has to be set
    // after it for the radial fill to apply.
    fill->set_type(Image::Type::Filled);
    fill->set_fillMethod(Image::FillMethod::Radial360);
    Text* count = Label(Fill("Seconds", counter->transform()), "", 24, Color::white());
    // Same anchor, offset and size as the countdown, so the two share one spot, 20 to 80 units in
    // from the top and right edges.
    Button* closeAd = MakeButton("FakeAdCloseButton", video->transform(), {1, 1}, {-50, -50}, {60, 60}, "X", PANEL, [self] {
        if (self) self->CloseAd();
    });
    GameObject* templ = GameObject::Create("FakeAdPlayer", video->transform());
    c->_videoParent = video;
    c->_videoPlayerTemplate = templ->AddComponent<VideoPlayer>();
    c->_TallAspectRenderer = tall;
    c->_ShortAspectRenderer = shortSurface;
    c->_counterObject = counter;
    c->_counterText = count;
    c->_counterFill = fill;
    c->_closeButton = closeAd->gameObject();
}

}  // namespace content::screens
