/*
 * Keeps the registered objects in slots of one array and files each slot number under its ground
 * cell and its tags. Closest and Furthest first call Refresh, which moves shifted objects to their
 * current cells, then make two passes: one finds the best squared distance, the next gathers what
 * lies within the drawn slack of it. Tagged reads the tag lists alone and needs no refresh.
 * Entries hold raw pointers, so an object must be removed before it is destroyed.
 */
#include "game/match/FallingObjectGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"

// Floor and not a plain cast, which rounds towards zero: x = -0.5 gives cell -1, while a cast
// would put it in cell 0 together with x = 0.5 and make that cell twice as wide.
int FallingObjectGrid::CellOf(float v) { return static_cast<int>(std::floor(v / CELL)); }

void FallingObjectGrid::Add(FallingObjectBehaviour* fob) {
    if (!fob || _slots.count(fob)) return;
    int slot;
    // Cells and tag lists store slot numbers, so entries never shift: a removed one leaves a hole
    // that a later Add fills.
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<int>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[static_cast<size_t>(slot)];
    e.fob = fob;
    e.transform = fob->transform();  // the target transform is the behaviour's own
    e.id = fob->GetInstanceID();
    e.version = e.transform ? e.transform->version() : 0;
    e.position = e.transform ? e.transform->position() : engine::Vector3(0);
    _slots[fob] = slot;
    Place(slot);
    FileTags(slot);
}

void FallingObjectGrid::FileTags(int slot) {
    FallingObjectBehaviour* fob = _entries[static_cast<size_t>(slot)].fob;
    if (FallingObject* fo = fob ? fob->GetFallingObject() : nullptr)
        for (const std::string& tag : fo->ObjectTags()) {
            std::vector<int>& list = _tagged[tag];
            if (std::find(list.begin(), list.end(), slot) == list.end()) list.push_back(slot);
        }
}

// Searches every tag list, since the object's tags may have changed after it was filed and no
// longer name the lists that hold it.
void FallingObjectGrid::UnfileTags(int slot) {
    for (auto t = _tagged.begin(); t != _tagged.end();) {
        std::erase(t->second, slot);
        t = t->second.empty() ? _tagged.erase(t) : std::next(t);
    }
}

void FallingObjectGrid::Retag(FallingObjectBehaviour* fob) {
    auto it = _slots.find(fob);
    if (it == _slots.end()) return;
    UnfileTags(it->second);
    FileTags(it->second);
}

void FallingObjectGrid::Remove(FallingObjectBehaviour* fob) {
    auto it = _slots.find(fob);
    if (it == _slots.end()) return;
    const int slot = it->second;
    _slots.erase(it);
    // Must come before the entry is reset, because Unplace reads the cell from it.
    Unplace(slot);
    UnfileTags(slot);
    _entries[static_cast<size_t>(slot)] = Entry{};
    _free.push_back(slot);
}

void FallingObjectGrid::Clear() {
    _entries.clear();
    _free.clear();
    _slots.clear();
    _cells.clear();
    _tagged.clear();
    // A maximum below the minimum marks the bounds as empty; Place then starts them from the first
    // cell it fills.
    _minX = _minZ = 0;
    _maxX = _maxZ = -1;
}

void FallingObjectGrid::Place(int slot) {
    Entry& e = _entries[static_cast<size_t>(slot)];
    const int cx = CellOf(e.position.x), cz = CellOf(e.position.z);
    e.cell = Key(cx, cz);
    _cells[e.cell].push_back(slot);
    if (_maxX < _minX) {
        _minX = _maxX = cx;
        _minZ = _maxZ = cz;
    } else {
        // The bounds only grow until Clear, even when objects leave: too wide a range costs empty
        // lookups but loses no object.
        _minX = std::min(_minX, cx);
        _maxX = std::max(_maxX, cx);
        _minZ = std::min(_minZ, cz);
        _maxZ = std::max(_maxZ, cz);
    }
}

void FallingObjectGrid::Unplace(int slot) {
    auto it = _cells.find(_entries[static_cast<size_t>(slot)].cell);
    if (it == _cells.end()) return;
    std::erase(it->second, slot);
    if (it->second.empty()) _cells.erase(it);
}

void FallingObjectGrid::Refresh() {
    bool first = true;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!e.fob || !e.transform) continue;
        if (e.transform->version() != e.version) {
            e.version = e.transform->version();
            e.position = e.transform->position();
            const int64_t cell = Key(CellOf(e.position.x), CellOf(e.position.z));
            if (cell != e.cell) {
                Unplace(static_cast<int>(i));
                Place(static_cast<int>(i));
            }
        }
        // The heights are taken afresh on each refresh, whether objects moved or not, because
        // CellReach counts on the objects lying between them.
        if (first || e.position.y < _minY) _minY = e.position.y;
        if (first || e.position.y > _maxY) _maxY = e.position.y;
        first = false;
    }
}

void FallingObjectGrid::Ring(int cx, int cz, int r, const std::function<void(int)>& f) const {
    auto visit = [&](int x, int z) {
        if (x < _minX || x > _maxX || z < _minZ || z > _maxZ) return;
        auto it = _cells.find(Key(x, z));
        if (it == _cells.end()) return;
        for (int slot : it->second) f(slot);
    };
    if (r == 0) {
        visit(cx, cz);
        return;
    }
    for (int x = cx - r; x <= cx + r; ++x) {
        visit(x, cz - r);
        visit(x, cz + r);
    }
    // The rows above already hold the corners, so the columns leave them out, or slots there would
    // be visited twice. For r = 1 that makes 3 + 3 cells in rows and 1 + 1 in columns.
    for (int z = cz - r + 1; z <= cz + r - 1; ++z) {
        visit(cx - r, z);
        visit(cx + r, z);
    }
}

bool FallingObjectGrid::Covers(int cx, int cz, int r) const {
    return cx - r <= _minX && cx + r >= _maxX && cz - r <= _minZ && cz + r >= _maxZ;
}

// The least squared distance on the ground from `from` to any point of a cell of ring r.
float FallingObjectGrid::RingDistance(const engine::Vector3& from, int cx, int cz, int r) const {
    if (r == 0) return 0.f;
    // Measures to the nearest inner side of the ring: with x = 20 in cell 1 and r = 1 the sides
    // lie at 16 and 32, so dx = min(4, 12) = 4. Height is left out, which can only make the result
    // smaller than an object's real distance, so stopping on it misses none.
    const float dx = std::min(from.x - static_cast<float>(cx - r + 1) * CELL, static_cast<float>(cx + r) * CELL - from.x);
    const float dz = std::min(from.z - static_cast<float>(cz - r + 1) * CELL, static_cast<float>(cz + r) * CELL - from.z);
    const float d = std::max(0.f, std::min(dx, dz));
    return d * d;
}

bool FallingObjectGrid::Valid(const Entry& e, int level) const {
    return e.fob && e.transform && e.fob->IsValidTarget(level);
}

void FallingObjectGrid::Closest(const engine::Vector3& from, int level, const std::function<float()>& drawSlack,
                                std::vector<FallingObjectBehaviour*>& out, std::vector<float>& sqr) {
    out.clear();
    sqr.clear();
    if (_slots.empty()) return;
    Refresh();
    const int cx = CellOf(from.x), cz = CellOf(from.z);
    auto sqrTo = [&](const Entry& e) { return engine::Vec3::SqrMagnitude(e.position - from); };
    // The smallest squared distance: rings outwards until no closer object can remain.
    bool found = false;
    float best = 0.f;
    int r = 0;
    for (;; ++r) {
        // The first hit need not be the closest. From the middle of a cell, with a hit at squared
        // distance 100, ring 1 starts at 8 * 8 = 64 and is still searched, while ring 2 starts at
        // 24 * 24 = 576 and ends the loop.
        if (found && RingDistance(from, cx, cz, r) > best) break;
        Ring(cx, cz, r, [&](int slot) {
            const Entry& e = _entries[static_cast<size_t>(slot)];
            if (!Valid(e, level)) return;
            const float d = sqrTo(e);
            if (!found || d < best) {
                best = d;
                found = true;
            }
        });
        if (Covers(cx, cz, r)) break;
    }
    if (!found) return;
    // Drawn once, and only when a target exists, so a search that finds nothing makes no draw. The
    // rings are walked again because the first pass keeps only the best distance, not the objects
    // within the slack.
    const float bound = best + drawSlack();
    struct Hit {
        int id;
        FallingObjectBehaviour* fob;
        float sqr;
    };
    std::vector<Hit> hits;
    for (r = 0;; ++r) {
        if (RingDistance(from, cx, cz, r) >= bound) break;
        Ring(cx, cz, r, [&](int slot) {
            const Entry& e = _entries[static_cast<size_t>(slot)];
            if (!Valid(e, level)) return;
            const float d = sqrTo(e);
            if (d < bound) hits.push_back({e.id, e.fob, d});
        });
        if (Covers(cx, cz, r)) break;
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.id < b.id; });
    for (const Hit& h : hits) {
        out.push_back(h.fob);
        sqr.push_back(h.sqr);
    }
}

float FallingObjectGrid::CellReach(const engine::Vector3& from, int64_t key) const {
    // Undoes Key: the high half is cx, and the low half goes through int32_t to get its sign back,
    // so 0xffffffff reads as -1 and not as 4294967295.
    const int cx = static_cast<int>(key >> 32), cz = static_cast<int>(static_cast<int32_t>(key & 0xffffffff));
    const float x0 = static_cast<float>(cx) * CELL, z0 = static_cast<float>(cz) * CELL;
    const float dx = std::max(std::abs(from.x - x0), std::abs(x0 + CELL - from.x));
    const float dz = std::max(std::abs(from.z - z0), std::abs(z0 + CELL - from.z));
    const float dy = std::max(std::abs(from.y - _minY), std::abs(_maxY - from.y));
    // A little over, so that rounding never puts an object beyond its cell's reach.
    return (dx * dx + dy * dy + dz * dz) * 1.0001f + 0.01f;
}

void FallingObjectGrid::Furthest(const engine::Vector3& from, int level, const std::function<float()>& drawSlack,
                                 std::vector<FallingObjectBehaviour*>& out, std::vector<float>& sqr) {
    out.clear();
    sqr.clear();
    if (_slots.empty()) return;
    Refresh();
    // The cells by how far an object in them can be, furthest first.
    std::vector<std::pair<float, int64_t>> cells;
    cells.reserve(_cells.size());
    for (const auto& [key, slots] : _cells) cells.emplace_back(CellReach(from, key), key);
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    auto sqrTo = [&](const Entry& e) { return engine::Vec3::SqrMagnitude(e.position - from); };
    bool found = false;
    float best = 0.f;
    for (const auto& [reach, key] : cells) {
        // The reach is an upper limit and the cells come in falling order, so from here on nothing
        // can beat the best.
        if (found && reach < best) break;
        for (int slot : _cells.at(key)) {
            const Entry& e = _entries[static_cast<size_t>(slot)];
            if (!Valid(e, level)) continue;
            const float d = sqrTo(e);
            if (!found || d > best) {
                best = d;
                found = true;
            }
        }
    }
    if (!found) return;
    // A slack larger than the best distance makes the bound negative, as in 100 - 150 = -50, and
    // every valid target is then a hit.
    const float bound = best - drawSlack();
    struct Hit {
        int id;
        FallingObjectBehaviour* fob;
        float sqr;
    };
    std::vector<Hit> hits;
    for (const auto& [reach, key] : cells) {
        if (reach <= bound) break;
        // The keys were copied from _cells earlier in this call and at() throws on a missing one,
        // so drawSlack must not add or remove objects.
        for (int slot : _cells.at(key)) {
            const Entry& e = _entries[static_cast<size_t>(slot)];
            if (!Valid(e, level)) continue;
            const float d = sqrTo(e);
            if (d > bound) hits.push_back({e.id, e.fob, d});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.id < b.id; });
    for (const Hit& h : hits) {
        out.push_back(h.fob);
        sqr.push_back(h.sqr);
    }
}

void FallingObjectGrid::Tagged(const std::string& tag, std::vector<FallingObjectBehaviour*>& out) const {
    out.clear();
    auto it = _tagged.find(tag);
    if (it == _tagged.end()) return;
    std::vector<std::pair<int, FallingObjectBehaviour*>> found;
    for (int slot : it->second) {
        const Entry& e = _entries[static_cast<size_t>(slot)];
        FallingObject* fo = e.fob ? e.fob->GetFallingObject() : nullptr;
        // Checked again because the lists date from the last filing: a tag dropped since then
        // gives no hit, while one gained is found only after Retag.
        if (fo && fo->HasObjectTag(tag)) found.emplace_back(e.id, e.fob);
    }
    std::sort(found.begin(), found.end());
    for (const auto& [id, fob] : found) out.push_back(fob);
}
