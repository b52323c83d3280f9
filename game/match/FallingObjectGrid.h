#pragma once
// The registered swallowable objects on a grid of the ground, for the bots' search of the
// closest target: a search looks at the cells around the bot, not at every object of the
// city. It finds exactly what a walk of the whole set would find, in the set's order
// (by instance id), so that seeded matches play the same. The same holds for the search of
// the furthest target (the cells furthest away first) and for the objects carrying a tag.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

class FallingObjectBehaviour;
namespace engine {
class Transform;
}

class FallingObjectGrid {
public:
    static constexpr float CELL = 16.f;

    void Add(FallingObjectBehaviour* fob);
    void Remove(FallingObjectBehaviour* fob);
    void Clear();

    // The candidates a closest-target search picks from: every object that is a valid
    // target at the level and lies at a squared distance from `from` below the smallest
    // such distance plus `slack` (drawn once the smallest is known). Empty when there is
    // no valid target. In instance-id order, with their squared distances.
    void Closest(const engine::Vector3& from, int level, const std::function<float()>& drawSlack,
                 std::vector<FallingObjectBehaviour*>& out, std::vector<float>& sqr);
    // The candidates a furthest-target search picks from: every valid target at the level
    // whose squared distance is above the largest such distance minus `slack` (drawn once
    // the largest is known). Same order and form as Closest.
    void Furthest(const engine::Vector3& from, int level, const std::function<float()>& drawSlack,
                  std::vector<FallingObjectBehaviour*>& out, std::vector<float>& sqr);
    // The registered objects whose falling object carries the tag, in instance-id order
    // (tags are read when an object registers).
    void Tagged(const std::string& tag, std::vector<FallingObjectBehaviour*>& out) const;
    // Files a registered object again under the tags its falling object has now.
    void Retag(FallingObjectBehaviour* fob);

private:
    struct Entry {
        FallingObjectBehaviour* fob = nullptr;  // null: a free slot
        engine::Transform* transform = nullptr;
        uint64_t version = 0;
        engine::Vector3 position{0};
        int64_t cell = 0;
        int id = 0;
    };
    static int64_t Key(int cx, int cz) { return (static_cast<int64_t>(cx) << 32) ^ static_cast<uint32_t>(cz); }
    static int CellOf(float v);
    void Place(int slot);
    void FileTags(int slot);
    void UnfileTags(int slot);
    void Unplace(int slot);
    // Objects move: before a search, the ones whose transform changed since take their new
    // cell (a look at one number each, in one array).
    void Refresh();
    // Calls f(slot) for each entry in the ring of cells at Chebyshev distance r around (cx, cz).
    void Ring(int cx, int cz, int r, const std::function<void(int)>& f) const;
    bool Covers(int cx, int cz, int r) const;
    float RingDistance(const engine::Vector3& from, int cx, int cz, int r) const;
    bool Valid(const Entry& e, int level) const;
    // The largest squared distance from `from` to a point of the cell that an object in it
    // may have (the height taken from the heights of all objects).
    float CellReach(const engine::Vector3& from, int64_t key) const;

    std::vector<Entry> _entries;
    std::vector<int> _free;
    std::unordered_map<FallingObjectBehaviour*, int> _slots;
    std::unordered_map<int64_t, std::vector<int>> _cells;
    std::unordered_map<std::string, std::vector<int>> _tagged;
    float _minY = 0, _maxY = 0;  // heights of the objects at the last refresh
    int _minX = 0, _maxX = -1, _minZ = 0, _maxZ = -1;  // cells ever used
};
