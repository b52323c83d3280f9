#pragma once
// The debug root kept for the whole run (--dev): it holds the developer objects and
// opens their windows on keys: F3 the cheats, F4 the frame-time overlay.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace Quobix::Tools {

class CheatsManager;
class FPSDisplay;

class DebugManager : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<DebugManager> Instance;
    // Nothing in it yet; made with the object.
    struct EditorReferences {};
    EditorReferences references;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ToggleCheats();
    void ToggleFPS();
    // The windows open now ("Cheats", "FPSDisplay"), for the run report.
    std::vector<std::string> OpenWindows() const;
    // Game times at which a match was seen ended, for the run report.
    static std::vector<double>& MatchEnds();
    CheatsManager* cheats() const { return _cheats; }
    FPSDisplay* fps() const { return _fps; }

private:
    void DrawCheats();
    bool _isShown = false;  // kept from the original layout; nothing reads it
    CheatsManager* _cheats = nullptr;
    FPSDisplay* _fps = nullptr;
    int _cheatsWindow = 0;
    const void* _endedMatch = nullptr;
};

}  // namespace Quobix::Tools
