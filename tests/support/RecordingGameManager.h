#pragma once
// A match manager for tests: every registered object is destroyed when swallowed, and
// the ids of the vorls that swallowed are written down in order.
#include <vector>

#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"

class RecordingGameManager : public BaseGameManager {
public:
    void RegisterFallingObject(FallingObject* fo) override {
        auto* b = fo->gameObject()->AddComponent<DestroyableFallingObject>();
        b->SetGameManager(this);
        b->SetFallingObject(fo);
        AddFallingObject(b);
    }
    void UnregisterFallingObject(FallingObject* fo) override {
        if (auto* b = fo->GetComponent<FallingObjectBehaviour>()) RemoveFallingObject(b);
    }
    void ProcessCapture(FallingObjectBehaviour*, int vorlId) override { captures.push_back(vorlId); }
    void ProcessKill(int, int) override {}
    std::vector<int> captures;
};
