/*
 * Holds developer windows and one-frame labels, and draws them through Dear ImGui. Windows stay
 * registered until removed, while labels are queued only when active and forgotten after each
 * draw. DrawFrame needs a current ImGui context with a frame begun.
 */
#include "engine/render/DevGui.h"

#include <map>
#include <vector>

#include <imgui.h>

namespace engine {
namespace {
struct PendingLabel {
    float x, y;
    std::string text;
    Color color;
    float size;
};
struct State {
    bool active = false;
    std::map<int, std::function<void()>> windows;
    // Ids start at 1 and are not reused, so 0 can stand for no window.
    int next = 1;
    std::vector<PendingLabel> labels;
};
State& S() {
    static State* s = new State();
    return *s;
}
}  // namespace

int DevGui::AddWindow(std::function<void()> draw) {
    int id = S().next++;
    S().windows[id] = std::move(draw);
    return id;
}
void DevGui::RemoveWindow(int id) { S().windows.erase(id); }

void DevGui::Label(float x, float y, const std::string& text, const Color& color, float fontSize) {
    // Nothing empties the queue while inactive, so a label kept then would pile up.
    if (!S().active) return;
    S().labels.push_back({x, y, text, color, fontSize});
}

bool DevGui::active() { return S().active; }
void DevGui::SetActive(bool on) {
    S().active = on;
    if (!on) S().labels.clear();
}
// The context is checked first because GetIO needs one.
bool DevGui::wantsPointer() { return S().active && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse; }
bool DevGui::wantsKeyboard() {
    return S().active && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureKeyboard;
}

void DevGui::DrawFrame() {
    State& s = S();
    // Copy: a window may add or remove windows.
    std::vector<std::function<void()>> windows;
    for (auto& [id, fn] : s.windows) windows.push_back(fn);
    // Windows run before the label loop, so labels they add appear in the same frame. A window
    // removed by an earlier one still runs this once, and a new one starts next frame.
    for (auto& fn : windows) fn();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    for (const auto& l : s.labels) {
        ImU32 col = ImGui::ColorConvertFloat4ToU32(ImVec4(l.color.r, l.color.g, l.color.b, l.color.a));
        float size = l.size > 0 ? l.size : ImGui::GetFontSize();
        dl->AddText(ImGui::GetFont(), size, ImVec2(l.x, l.y), col, l.text.c_str());
    }
    s.labels.clear();
}

}  // namespace engine
