/*
 * Adjusts the listed cameras and interface roots once at start, judging each camera by its own
 * aspect and the roots by the screen.
 */
#include "game/ui/IPhoneXScript.h"

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

void IPhoneXScript::Start() {
    for (auto& cam : camerasToResize)
        if (cam && cam->aspect() < TALL_ASPECT) cam->orthographicSize *= CAMERA_SIZE_FACTOR;
    // Width is compared with half the height: 1080 x 2400 counts as tall (1080 < 1200), 1080 x
    // 1920 does not (1080 >= 960).
    if (static_cast<float>(engine::Screen::width()) >= TALL_ASPECT * static_cast<float>(engine::Screen::height())) return;
    for (auto& rect : contentToResize)
        if (rect) rect->transform()->set_localScale({canvasScale, canvasScale, canvasScale});
}
