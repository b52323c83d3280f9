/*
 * Switches two object lists at creation; an object in both ends up active, because the Android
 * list runs second.
 */
#include "game/ui/PlatformObjectEnabler.h"

void PlatformObjectEnabler::Awake() {
    for (auto& go : iOSObjects)
        if (go) go->SetActive(false);
    for (auto& go : androidObjects)
        if (go) go->SetActive(true);
}
