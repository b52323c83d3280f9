#pragma once
// The state at the end of the half-time panel's countdown: with neither the grow button
// nor the continue text, the panel's animation goes on by itself.
class HalfTimeUI;

class ChronoEndBehaviour {
public:
    static void OnStateEnter(HalfTimeUI& panel);
};
