// The windowed rewarded video: a full-screen overlay drawn with the developer GUI.
#include "kit/AdPresenter.h"

#if __has_include("engine/render/DevGui.h") && __has_include(<imgui.h>)
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/FrameLoop.h"
#include "engine/render/DevGui.h"

namespace kit {
namespace {

// Shows one ad at a time. Present starts it, Draw runs the countdown and notices the closing
// button, and Step hands out the results. Callbacks run only from Step, so none runs inside
// Present or in the middle of drawing a frame.
class WindowedAdPresenter : public AdPresenter {
public:
    ~WindowedAdPresenter() override {
        // The window's draw callback captures this, so it has to go before the object does.
        if (_window) engine::DevGui::RemoveWindow(_window);
    }
    void Present(const AdRequest& request, std::function<void(AdOutcome)> done) override {
        if (_active) {  // one ad at a time: a second request is not shown
            _finished.push_back({std::move(done), AdOutcome::Failed});
            return;
        }
        _active = true;
        _request = request;
        _done = std::move(done);
        _start = engine::FrameLoop::realtime();
        // Registered for the first ad and kept for later ones; between ads Draw returns at once.
        // Zero means not registered yet.
        if (!_window) _window = engine::DevGui::AddWindow([this] { Draw(); });
    }
    void Step() override {
        // The queue is emptied before the callbacks run. A callback may call Present again, which
        // can append to _finished; that entry waits for the next Step instead of changing the
        // vector being walked.
        auto finished = std::move(_finished);
        _finished.clear();
        for (auto& f : finished) f.done(f.outcome);
    }
    bool showing() const override { return _active; }

private:
    void Draw() {
        if (!_active) return;
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(vp->Pos);
        ImGui::SetNextWindowSize(vp->Size);
        ImGui::SetNextWindowBgAlpha(0.92f);
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
        ImGui::Begin("##kit_ad", nullptr, flags);
        const bool rewarded = _request.format == AdFormat::RewardedVideo;
        // Other formats have no countdown: the total is 0, so the button reads Done from the start
        // and closing counts as Completed.
        double total = rewarded ? _request.windowedSeconds : 0.0;
        double left = total - (engine::FrameLoop::realtime() - _start);
        const float x = vp->Size.x * 0.5f - 120.f;
        ImGui::SetCursorPos(ImVec2(x, vp->Size.y * 0.4f));
        ImGui::Text("%s", rewarded ? "Rewarded video" : "Advertisement");
        ImGui::SetCursorPosX(x);
        ImGui::Text("placement: %s", _request.placement.c_str());
        if (rewarded) {
            ImGui::SetCursorPosX(x);
            // With 30 s in total and 12 s left the bar stands at 1 - 12/30 = 0.6. The clamp holds
            // it at 1 after the end, and a zero total skips the division.
            float done = total > 0 ? static_cast<float>(1.0 - std::max(0.0, left) / total) : 1.f;
            ImGui::ProgressBar(done, ImVec2(240.f, 0.f), "");
            ImGui::SetCursorPosX(x);
            // Rounded up, so 4.2 s left shows 5 and the text does not show 0 while closing would
            // still skip the reward.
            if (left > 0) ImGui::Text("reward in %d s - closing now skips it", static_cast<int>(std::ceil(left)));
            else ImGui::Text("reward earned");
        }
        ImGui::SetCursorPos(ImVec2(vp->Size.x - 110.f, 20.f));
        // Closing before the countdown ends skips the video.
        if (ImGui::Button(left > 0 ? "Close##kit" : "Done##kit", ImVec2(90, 40))) {
            // Cleared before the result is delivered, so the callback can present the next ad
            // straight away.
            _active = false;
            AdOutcome o = rewarded ? (left > 0 ? AdOutcome::Skipped : AdOutcome::Completed) : AdOutcome::Completed;
            _finished.push_back({std::move(_done), o});
            _done = nullptr;
        }
        // Begin needs its End in the closing frame too, so the button branch must not return
        // early.
        ImGui::End();
    }

    struct Finished {
        std::function<void(AdOutcome)> done;
        AdOutcome outcome;
    };
    bool _active = false;
    AdRequest _request;
    std::function<void(AdOutcome)> _done;
    double _start = 0;
    int _window = 0;
    std::vector<Finished> _finished;
};

}  // namespace

std::unique_ptr<AdPresenter> MakeWindowedAdPresenter() {
    // Without an active developer GUI nothing could draw the overlay or its closing button, so the
    // caller gets null and has to check for it.
    if (!engine::DevGui::active()) return nullptr;
    return std::make_unique<WindowedAdPresenter>();
}

}  // namespace kit

#else

namespace kit {
// A build without the developer GUI or ImGui gives the same null, so callers need no build switch
// of their own.
std::unique_ptr<AdPresenter> MakeWindowedAdPresenter() { return nullptr; }
}  // namespace kit

#endif
