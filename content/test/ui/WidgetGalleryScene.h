#pragma once
// One of each interface-kit widget on one screen, animating by itself: press feedback, the
// glow and the flash, a currency burst between two corners, pulses, fill bars and a health
// bar, panels and a popup, a five-page pager with tabs and a five-card carousel whose
// centred card draws over its neighbours. Scene 96 ("WidgetGallery"), for tests and the
// gallery tool.
#include <nlohmann/json.hpp>

namespace content {

struct WidgetGalleryScene {
    static constexpr int BUILD_INDEX = 96;
    static constexpr const char* NAME = "WidgetGallery";
    static constexpr int PAGES = 5;
    static constexpr int CARDS = 5;
    static constexpr float PAGE_WIDTH = 500;
    static constexpr float CARD_WIDTH = 240;
    static constexpr float CARD_SPACING = 200;  // closer than a card is wide: the cards overlap
    static constexpr int BURST_ICONS = 20;
    // Builds the scene's objects into the scene being built (or the active scene).
    static void Build();
    // What the gallery shows now (pager page, carousel card, burst, bars), for run reports.
    static nlohmann::ordered_json Describe();
};

}  // namespace content
