#pragma once
// The texts a player reads on the screen-space interface, with the boxes their letters
// fill, and which of them cover each other or run off the screen. The run report
// carries them so that a screenshot check can fail on overlapping labels.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ScreenLabels {
public:
    struct Label {
        std::string name;  // the text object's name
        std::string text;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels
        // 0: the screen's own labels; 1: the skin banner, which drops in over them on its own
        // opaque panel for a moment. Labels cover each other only within one layer.
        int layer = 0;
    };
    // Every visible, non-empty text of the overlay canvases (the floating swallow
    // points excepted).
    static std::vector<Label> Collect();
    // Pairs of labels of one layer whose boxes cover each other by more than `slack` pixels each way.
    static std::vector<std::pair<size_t, size_t>> Overlaps(const std::vector<Label>& labels, float slack = 1.f);
    // Labels that reach past the screen's edges.
    static std::vector<size_t> Cut(const std::vector<Label>& labels, float width, float height);
    // "labels": the labels, "overlaps" and "cut" (names), for the run report.
    static nlohmann::ordered_json ReportJson();
};
