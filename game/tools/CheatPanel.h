#pragma once
// One cheat row of the A/B debug window: a name, an amount, and minus, add and refresh
// actions that the window supplies.
#include <functional>
#include <string>

namespace Quobix::Tools {

class CheatPanel {
public:
    std::string panelname;
    std::string panelAmount;
    std::function<void()> minusAction;
    std::function<void()> addAction;
    std::function<void()> refreshAction;

    void FillIn(const std::string& n) { panelname = n; }
    // Invariant digits; a whole number shows no decimals ("300", "-1", "12.5").
    void UpdateAmount(double d);
    void MinusCallback() {
        if (minusAction) minusAction();
    }
    void AddCallBack() {
        if (addAction) addAction();
    }
};

}  // namespace Quobix::Tools
