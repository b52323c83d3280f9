#pragma once
// Level of detail by screen size: the mesh of its object's renderer is swapped for a
// coarser one as the object takes up less of the main camera's view. Its level choice
// is manual: the game's manager runs it only for objects the camera sees.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Camera;
class Mesh;
class MeshFilter;
class MeshRenderer;
struct Bounds;

class LODGroup : public Behaviour {
public:
    struct Level {
        float screenRelativeHeight = 0;  // used while the object's share of the view height is at least this
        std::shared_ptr<Mesh> mesh;
    };
    // Set by the game's level-of-detail manager; called when a component is created.
    static inline std::function<void(LODGroup*)> onCreated;

    // Most detailed first; the last level is kept however small the object gets.
    std::vector<Level> levels;

    int CurrentLevel() const { return _current; }
    // Picks and shows the level for the main camera now.
    void ManualUpdate();
    // The level for a share of the view height.
    int LevelFor(float relativeHeight) const;
    // The share of the camera's view height that a box takes up.
    static float RelativeHeight(const Camera& camera, const Bounds& bounds);

    void Awake() override;

private:
    void Show(int level);
    MeshRenderer* Renderer();
    MeshFilter* Filter();
    int _current = 0;
    Ref<MeshRenderer> _renderer;  // found once; looked for again only while missing
    Ref<MeshFilter> _filter;
};

}  // namespace engine
