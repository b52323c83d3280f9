/*
 * Measures the labels on the overlay canvases and reports which ones collide or leave the screen.
 * Collect filters the scene's texts through Shown and gives each survivor a pixel box from BoxOf.
 * Overlaps and Cut work on that list alone and answer with indices into it, so these hold only for
 * the same, unchanged vector. ReportJson runs the three in turn and turns the indices back into
 * texts.
 */
#include "game/match/modes/ScreenLabels.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/home/UISkinNotification.h"
#include "game/match/UIFloatingText.h"

using namespace engine;

namespace {

bool Shown(const Text* t) {
    if (!t->enabled() || !t->gameObject()->activeInHierarchy() || t->text().empty() || t->color().a <= 0.01f)
        return false;
    // The walk starts at the text's own object, so a faded group, a disabled canvas or a floating
    // text hides the label from any height in the hierarchy.
    for (const Transform* p = t->transform(); p; p = p->parent()) {
        if (const auto* g = p->gameObject()->GetComponent<CanvasGroup>(); g && g->alpha <= 0.01f) return false;
        // A canvas switched off draws none of its labels (a closed overlay).
        if (const auto* canvas = p->gameObject()->GetComponent<Canvas>(); canvas && !canvas->enabled()) return false;
        // The rising "+N" of each swallow is an effect that fades in a moment, not a label.
        if (p->gameObject()->GetComponent<UIFloatingText>()) return false;
    }
    const RectTransform* r = t->rectTransform();
    const Canvas* c = r ? r->rootCanvas() : nullptr;
    // A text without a rectangle or root canvas is refused here, which lets BoxOf use
    // rectTransform() without a check.
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay;
}

// The box the letters fill inside the text's rectangle, by its alignment.
ScreenLabels::Label BoxOf(const Text* t) {
    ScreenLabels::Label l;
    l.name = t->gameObject()->name();
    l.text = t->text();
    Vector3 c[4];
    t->rectTransform()->GetWorldCorners(c);
    // Corners 0 and 2 are opposite; min and max keep the box ordered even when a negative scale
    // mirrors the rectangle.
    const float rx0 = std::min(c[0].x, c[2].x), rx1 = std::max(c[0].x, c[2].x);
    const float ry0 = std::min(c[0].y, c[2].y), ry1 = std::max(c[0].y, c[2].y);
    // Screen pixels per layout unit: a rectangle 200 units wide that covers 100 pixels gives 0.5.
    // A zero width falls back to 1 rather than dividing by zero.
    const float sx = t->rectTransform()->rect().width > 0 ? (rx1 - rx0) / t->rectTransform()->rect().width : 1.f;
    const bool wraps = t->horizontalOverflow() == HorizontalWrapMode::Wrap;
    float w = t->preferredWidth() * sx;
    if (wraps) w = std::min(w, rx1 - rx0);
    const float h = std::min(t->preferredHeight() * sx, std::max(ry1 - ry0, t->preferredHeight() * sx));
    const int a = static_cast<int>(t->alignment());
    const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
    // Example: a rectangle from 100 to 300 with centred letters 80 wide gives 160 to 240.
    // Unwrapped letters 260 wide give 70 to 330, past the rectangle on both sides, which is how
    // overflow shows up in the checks.
    l.x0 = column == 0 ? rx0 : column == 1 ? (rx0 + rx1 - w) * 0.5f : rx1 - w;
    l.x1 = l.x0 + w;
    l.y1 = row == 0 ? ry1 : row == 1 ? (ry0 + ry1 + h) * 0.5f : ry0 + h;
    l.y0 = l.y1 - h;
    return l;
}

}  // namespace

std::vector<ScreenLabels::Label> ScreenLabels::Collect() {
    std::vector<Label> out;
    for (const Text* t : GameObject::FindObjectsOfType<Text>())
        if (t && Shown(t)) {
            Label l = BoxOf(t);
            for (const Transform* p = t->transform(); p; p = p->parent())
                if (p->gameObject()->GetComponent<UISkinNotification>()) l.layer = 1;
            out.push_back(std::move(l));
        }
    return out;
}

std::vector<std::pair<size_t, size_t>> ScreenLabels::Overlaps(const std::vector<Label>& labels, float slack) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const Label& a = labels[i];
            const Label& b = labels[j];
            if (a.layer != b.layer) continue;
            // Negative when the boxes are apart. Boxes 0 to 100 and 99.5 to 180 share 0.5 pixels,
            // within the default slack of 1, so they do not count as covering.
            const float ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const float oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            if (ox > slack && oy > slack) out.emplace_back(i, j);
        }
    return out;
}

std::vector<size_t> ScreenLabels::Cut(const std::vector<Label>& labels, float width, float height) {
    std::vector<size_t> out;
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        // Half a pixel of tolerance for rounding: an edge at -0.5 still passes, one at -0.6 is
        // cut.
        if (l.x0 < -0.5f || l.y0 < -0.5f || l.x1 > width + 0.5f || l.y1 > height + 0.5f) out.push_back(i);
    }
    return out;
}

nlohmann::ordered_json ScreenLabels::ReportJson() {
    const std::vector<Label> labels = Collect();
    nlohmann::ordered_json j;
    // Made an array up front so that an empty result is written as [] and not as null; the same
    // goes for the two lists below.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Label& l : labels)
        list.push_back({{"name", l.name}, {"text", l.text}, {"box", {l.x0, l.y0, l.x1, l.y1}}});
    j["labels"] = std::move(list);
    nlohmann::ordered_json overlaps = nlohmann::ordered_json::array();
    for (auto [a, b] : Overlaps(labels)) overlaps.push_back({labels[a].text, labels[b].text});
    j["overlaps"] = std::move(overlaps);
    nlohmann::ordered_json cut = nlohmann::ordered_json::array();
    for (size_t i : Cut(labels, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())))
        cut.push_back(labels[i].text);
    j["cut"] = std::move(cut);
    return j;
}
