#include "apps/mapgen/CityGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/templates/city/CityCatalogue.h"

namespace mapgen {
namespace {

using content::city::Kind;
using content::city::KindInfo;
using json = nlohmann::ordered_json;

// splitmix64: small, fast and the same on every platform, unlike the standard
// distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : _s(seed) {}
    uint64_t Next() {
        uint64_t z = (_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hiInclusive) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hiInclusive - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t _s;
};

double R2(double v) { return std::round(v * 100.0) / 100.0; }

const KindInfo& Info(Kind k) { return content::city::KINDS[static_cast<size_t>(k)]; }

struct Rect {
    double cx, cz, hw, hd;
    bool Overlaps(const Rect& o, double margin) const {
        return std::abs(cx - o.cx) < hw + o.hw + margin && std::abs(cz - o.cz) < hd + o.hd + margin;
    }
};

// Objects of one region (a block or the streets), kept apart from each other.
// The next size of a kind cycles through its range, so that every required size of the
// range shows up in about equal numbers whatever the draws.
class SizeCycle {
public:
    int Next(Kind kind) {
        const KindInfo& k = Info(kind);
        int& n = _next[static_cast<size_t>(kind)];
        int s = k.minSize + n % (k.maxSize - k.minSize + 1);
        ++n;
        return s;
    }

private:
    std::array<int, content::city::KINDS.size()> _next{};
};

class Region {
public:
    Region(json& objects, SizeCycle& sizes) : _objects(objects), _sizes(sizes) {}

    // Places an object of the kind's next size.
    bool Place(Kind kind, double x, double z, int rotationY, Rng& rng, double margin = 0.3) {
        return PlaceSized(kind, _sizes.Next(kind), x, z, rotationY, rng, margin);
    }


    // Places an object unless it would overlap one already there. rotationY is a
    // multiple of 90 so the footprint stays axis-aligned.
    bool PlaceSized(Kind kind, int size, double x, double z, int rotationY, Rng& rng, double margin = 0.3) {
        const KindInfo& k = Info(kind);
        auto e = content::city::ExtentAt(k, size);
        bool turned = rotationY % 180 != 0;
        Rect r{x, z, (turned ? e.depth : e.width) * 0.5, (turned ? e.width : e.depth) * 0.5};
        for (const Rect& o : _placed)
            if (r.Overlaps(o, margin)) return false;
        for (const Rect& o : _keepClear)
            if (r.Overlaps(o, 0)) return false;
        _placed.push_back(r);

        json o;
        o["template"] = std::string(k.templateName);
        o["position"] = json::array({R2(x), 0.0, R2(z)});
        o["rotationY"] = rotationY;
        o["sizeRequired"] = size;
        o["botSizeRequired"] = size;
        o["points"] = size;
        o["objectType"] = std::string(k.objectType);
        o["canBeTransparent"] = k.canBeTransparent;
        json tags = json::array();
        if (kind == Kind::Person) tags.push_back(rng.Chance(0.06) ? "PEOPLE_COP" : "PEOPLE");
        o["objectTags"] = tags;
        o["pooledObject"] = false;
        o["variant"] = rng.Int(0, 3);
        _objects.push_back(std::move(o));
        return true;
    }
    void KeepClear(const Rect& r) { _keepClear.push_back(r); }

private:
    json& _objects;
    SizeCycle& _sizes;
    std::vector<Rect> _placed;
    std::vector<Rect> _keepClear;
};

json Box(double cx, double cy, double cz, double sx, double sy, double sz) {
    json b;
    b["center"] = json::array({R2(cx), R2(cy), R2(cz)});
    b["size"] = json::array({R2(sx), R2(sy), R2(sz)});
    return b;
}

enum class BlockKind { Downtown, Commercial, Residential, Park };
const char* BlockKindName(BlockKind b) {
    switch (b) {
        case BlockKind::Downtown: return "downtown";
        case BlockKind::Commercial: return "commercial";
        case BlockKind::Residential: return "residential";
        case BlockKind::Park: return "park";
    }
    return "residential";
}

// Street furniture along the four edges of a block, on its sidewalk.
void PlaceSidewalk(Region& region, double cx, double cz, double half, BlockKind type, Rng& rng) {
    const double inset = 1.5;  // middle of the 3-unit sidewalk
    for (int edge = 0; edge < 4; ++edge) {
        for (double t = -half + 2.0; t <= half - 2.0; t += 2.0) {
            double x, z;
            int rot = (edge % 2 == 0) ? 0 : 90;
            if (edge == 0) { x = cx + t; z = cz - half + inset; }
            else if (edge == 1) { x = cx + half - inset; z = cz + t; }
            else if (edge == 2) { x = cx + t; z = cz + half - inset; }
            else { x = cx - half + inset; z = cz + t; }
            double roll = rng.Unit();
            if (roll < 0.12) region.Place(Kind::Lamp, x, z, 0, rng);
            else if (roll < 0.24 && type != BlockKind::Downtown) region.Place(Kind::Tree, x, z, 0, rng);
            else if (roll < 0.30) region.Place(Kind::Hydrant, x, z, 0, rng);
            else if (roll < 0.38) region.Place(Kind::Bin, x, z, 0, rng);
            else if (roll < 0.46) region.Place(Kind::Bench, x, z, rot, rng);
            else if (roll < 0.52) region.Place(Kind::Sign, x, z, rot, rng);
            else if (roll < 0.60) region.Place(Kind::Kiosk, x + (edge == 1 ? -1.0 : edge == 3 ? 1.0 : 0.0), z + (edge == 0 ? 1.0 : edge == 2 ? -1.0 : 0.0), rot, rng);
            // people stand in groups between the furniture
            int people = rng.Chance(0.4) ? 1 : 0;  // one at most per stretch
            for (int p = 0; p < people; ++p)
                region.Place(Kind::Person, x + rng.Range(-0.9, 0.9), z + rng.Range(-0.9, 0.9), 0, rng, 0.15);
        }
    }
}

// Buildings and open-space props inside a block, within its sidewalk ring.
void PlaceInterior(Region& region, double cx, double cz, double half, BlockKind type, Rng& rng) {
    double inner = half - 3.5;  // sidewalk plus a margin
    auto scatter = [&](Kind kind, int count) {
        for (int i = 0; i < count; ++i)
            region.Place(kind, cx + rng.Range(-inner, inner), cz + rng.Range(-inner, inner),
                         90 * rng.Int(0, 3), rng);
    };
    if (type == BlockKind::Downtown || type == BlockKind::Commercial) {
        // four quadrants, a building in each
        double q = inner * 0.5;
        for (int i = 0; i < 4; ++i) {
            double x = cx + ((i % 2) ? q : -q), z = cz + ((i / 2) ? q : -q);
            // Towers downtown and in half of the commercial quadrants: the largest
            // vorls need several of them within reach to grow past level 16.
            if (type == BlockKind::Downtown || rng.Chance(0.4))
                region.Place(Kind::Tower, x, z, 90 * rng.Int(0, 3), rng);
            else
                region.Place(Kind::Shop, x, z, 90 * rng.Int(0, 3), rng);
        }
        scatter(Kind::Kiosk, 3);
        scatter(Kind::Bench, 6);
        scatter(Kind::Bin, 6);
        scatter(Kind::Person, 18);
    } else if (type == BlockKind::Residential) {
        // a 3 x 3 grid of plots, most of them with a house
        double cell = inner * 2.0 / 3.0;
        for (int i = 0; i < 9; ++i) {
            if (rng.Chance(0.2)) continue;
            double x = cx - inner + cell * (i % 3 + 0.5), z = cz - inner + cell * (i / 3 + 0.5);
            // a shop on the middle plot of half the blocks, so that vorls past level 12
            // find food away from the middle of the city
            const bool shop = i == 4 && rng.Chance(0.5);
            region.Place(shop ? Kind::Shop : Kind::House, x, z, 90 * rng.Int(0, 3), rng);
        }
        scatter(Kind::Tree, 14);
        scatter(Kind::Car, 4);
        scatter(Kind::Bin, 8);
        scatter(Kind::Person, 14);
    } else {
        scatter(Kind::Kiosk, 2);
        scatter(Kind::Tree, 45);
        scatter(Kind::Bench, 14);
        scatter(Kind::Lamp, 10);
        scatter(Kind::Bin, 10);
        scatter(Kind::Hydrant, 4);
        scatter(Kind::Person, 30);
    }
}

// Parked and stopped traffic in the two lanes of a street segment.
void PlaceTraffic(Region& region, double x0, double z0, double x1, double z1, Rng& rng) {
    bool alongX = std::abs(x1 - x0) > std::abs(z1 - z0);
    double len = alongX ? x1 - x0 : z1 - z0;
    for (int lane = -1; lane <= 1; lane += 2) {
        double t = 4.0 + rng.Range(0.0, 6.0);
        while (t < len - 4.0) {
            double along = (alongX ? x0 : z0) + t;
            double off = lane * 3.5;
            double x = alongX ? along : x0 + off, z = alongX ? z0 + off : along;
            int rot = alongX ? (lane < 0 ? 90 : 270) : (lane < 0 ? 0 : 180);
            bool bus = rng.Chance(0.2);
            bool placed = bus ? region.Place(Kind::Bus, x, z, rot, rng, 1.0)
                              : region.Place(Kind::Car, x, z, rot, rng, 1.0);
            t += (placed ? (bus ? 12.0 : 6.0) : 2.0) + rng.Range(2.0, 14.0);
        }
    }
    // a few pedestrians crossing
    int crossing = rng.Int(0, 3);
    for (int i = 0; i < crossing; ++i) {
        double t = rng.Range(4.0, len - 4.0);
        double along = (alongX ? x0 : z0) + t, across = rng.Range(-6.0, 6.0);
        region.Place(Kind::Person, alongX ? along : x0 + across, alongX ? z0 + across : along, 0, rng, 0.15);
    }
}


// ---- The living city: paths for the movers, the event places and the map extras. Drawn
// from a generator of their own, so that a change of the object mix leaves them in place.

json Points(const std::vector<std::pair<double, double>>& pts) {
    json a = json::array();
    for (const auto& [x, z] : pts) a.push_back(json::array({R2(x), 0.0, R2(z)}));
    return a;
}

json Path(const char* set, const std::vector<std::pair<double, double>>& pts, bool closed) {
    json p;
    p["set"] = set;
    p["closed"] = closed;
    p["points"] = Points(pts);
    return p;
}

void AddCityLife(json& map, const CityOptions& opt, const std::vector<BlockKind>& kinds) {
    Rng rng(opt.seed ^ 0x5A17C17Eull);
    const int n = opt.blocksPerSide;
    const double pitch = opt.blockSize + opt.streetWidth;
    const double extent = n * opt.blockSize + (n + 1) * opt.streetWidth;
    const double half = extent * 0.5;
    auto streetLine = [&](int k) { return -half + opt.streetWidth * 0.5 + k * pitch; };
    auto blockCentre = [&](int k) { return -half + opt.streetWidth + opt.blockSize * 0.5 + k * pitch; };

    json paths = json::array();
    // People walk round the pavement of every block.
    const double walk = opt.blockSize * 0.5 - 1.5;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double cx = blockCentre(i), cz = blockCentre(j);
            paths.push_back(Path("People", {{cx - walk, cz - walk}, {cx + walk, cz - walk}, {cx + walk, cz + walk},
                                            {cx - walk, cz + walk}},
                                 true));
        }
    // Vehicles drive the streets end to end and back, in the lane beside the parked ones.
    for (int k = 0; k <= n; ++k) {
        const double c = streetLine(k), e = half - 7;
        paths.push_back(Path("Vehicles", {{-e, c}, {e, c}}, false));
        paths.push_back(Path("Vehicles", {{c, -e}, {c, e}}, false));
    }
    // Animals roam the parks (the middle block when there is none).
    std::vector<std::pair<int, int>> parks;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (kinds[static_cast<size_t>(i * n + j)] == BlockKind::Park) parks.emplace_back(i, j);
    if (parks.empty()) parks.emplace_back(n / 2, n / 2);
    const double roam = opt.blockSize * 0.5 - 7;
    for (const auto& [i, j] : parks) {
        const double cx = blockCentre(i), cz = blockCentre(j);
        paths.push_back(Path("Animals", {{cx - roam, cz}, {cx, cz - roam}, {cx + roam, cz}, {cx, cz + roam}}, true));
    }
    map["paths"] = paths;

    // Street crossings not used as spawn points: the chests' places and the extras.
    std::vector<std::pair<double, double>> crossings;
    for (int a = 0; a <= n; ++a)
        for (int b = 0; b <= n; ++b) {
            const double x = streetLine(a), z = streetLine(b);
            if (std::abs(x) > half - 10 || std::abs(z) > half - 10) continue;
            bool spawn = false;
            for (const auto& set : map["spawnSets"])
                for (const auto& p : set)
                    if (std::abs(p[0].get<double>() - x) < 6 && std::abs(p[2].get<double>() - z) < 6) spawn = true;
            if (!spawn) crossings.emplace_back(x, z);
        }
    for (size_t i = crossings.size(); i > 1; --i)
        std::swap(crossings[i - 1], crossings[static_cast<size_t>(rng.Int(0, static_cast<int>(i) - 1))]);
    // Too few free crossings: the middles of the street segments take the rest.
    for (int a = 0; a < n && crossings.size() < 24; ++a)
        for (int b = 0; b <= n && crossings.size() < 24; ++b)
            crossings.emplace_back(streetLine(a) + pitch * 0.5, streetLine(b));
    size_t next = 0;
    auto take = [&](int count) {
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < count && next < crossings.size(); ++i) out.push_back(crossings[next++]);
        return Points(out);
    };
    map["eventPlaces"] = take(8);
    map["chests"] = 5;
    json extras;
    extras["factories"] = take(2);
    extras["feverBalls"] = take(4);
    extras["corkCannons"] = take(2);
    // Chase balls lie a few steps from spawn points, so that a chase can start early.
    json chase = json::array();
    for (const auto& set : map["spawnSets"])
        for (size_t i = 0; i < 2 && i < set.size(); ++i)
            chase.push_back(json::array({R2(set[i][0].get<double>() + 4.0), 0.0, R2(set[i][2].get<double>())}));
    extras["chaseBalls"] = chase;
    map["extras"] = extras;
}

}  // namespace

json GenerateCity(const CityOptions& opt) {
    Rng rng(opt.seed);
    const int n = opt.blocksPerSide;
    const double pitch = opt.blockSize + opt.streetWidth;
    const double extent = n * opt.blockSize + (n + 1) * opt.streetWidth;  // streets on every side
    const double half = extent * 0.5;
    auto streetLine = [&](int k) { return -half + opt.streetWidth * 0.5 + k * pitch; };
    auto blockCentre = [&](int k) { return -half + opt.streetWidth + opt.blockSize * 0.5 + k * pitch; };

    json map;
    map["id"] = opt.id;
    if (opt.theme != "city") map["theme"] = opt.theme;
    map["seed"] = opt.seed;
    map["extent"] = R2(extent);
    // A deep slab: an object pushed a little into it by a pile-up above is pushed back
    // out through the top, never out through the bottom of a thin floor.
    map["ground"] = Box(0, -5, 0, extent + 8, 10, extent + 8);
    map["ground"]["color"] = json::array({0.36, 0.38, 0.40});

    json streets = json::array();
    for (int k = 0; k <= n; ++k) {
        double c = streetLine(k);
        streets.push_back(Box(c, 0, 0, opt.streetWidth, 0.02, extent));
        streets.push_back(Box(0, 0, c, extent, 0.02, opt.streetWidth));
    }
    map["streets"] = streets;

    // Block kinds: the middle is downtown, the ring around it commercial, the rest
    // residential, with a few parks drawn among the outer blocks.
    std::vector<BlockKind> kinds(static_cast<size_t>(n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double d = std::max(std::abs(i - (n - 1) * 0.5), std::abs(j - (n - 1) * 0.5));
            kinds[static_cast<size_t>(i * n + j)] =
                d < 1 ? BlockKind::Downtown : d < 2 ? BlockKind::Commercial : BlockKind::Residential;
        }
    const int parks = opt.parks >= 0 ? opt.parks : std::max(1, n * n / 9);
    for (int p = 0; p < parks; ++p) {
        size_t idx = static_cast<size_t>(rng.Int(0, n * n - 1));
        if (kinds[idx] == BlockKind::Residential) kinds[idx] = BlockKind::Park;
    }

    // Spawn sets first, so that traffic keeps their places clear. Candidates are the
    // street intersections and the middles of the segments, far apart from each other.
    std::vector<std::pair<double, double>> candidates;
    for (int a = 0; a <= 2 * n; ++a)
        for (int b = 0; b <= 2 * n; ++b) {
            if (a % 2 == 1 && b % 2 == 1) continue;  // inside a block
            double x = streetLine(0) + a * pitch * 0.5, z = streetLine(0) + b * pitch * 0.5;
            if (std::abs(x) > half - 10 || std::abs(z) > half - 10) continue;  // off the outer ring
            candidates.emplace_back(x, z);
        }
    json spawnSets = json::array();
    for (int s = 0; s < opt.spawnSets; ++s) {
        auto pool = candidates;
        for (size_t i = pool.size(); i > 1; --i) std::swap(pool[i - 1], pool[static_cast<size_t>(rng.Int(0, static_cast<int>(i) - 1))]);
        json set = json::array();
        for (int i = 0; i < opt.pointsPerSet && i < static_cast<int>(pool.size()); ++i)
            set.push_back(json::array({R2(pool[static_cast<size_t>(i)].first), 0.0, R2(pool[static_cast<size_t>(i)].second)}));
        spawnSets.push_back(set);
    }
    map["spawnSets"] = spawnSets;

    json objects = json::array();
    SizeCycle sizes;
    json blocks = json::array();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double cx = blockCentre(i), cz = blockCentre(j);
            BlockKind type = kinds[static_cast<size_t>(i * n + j)];
            json b = Box(cx, 0, cz, opt.blockSize, 0.04, opt.blockSize);
            b["kind"] = BlockKindName(type);
            blocks.push_back(b);
            Region region(objects, sizes);
            PlaceInterior(region, cx, cz, opt.blockSize * 0.5, type, rng);
            PlaceSidewalk(region, cx, cz, opt.blockSize * 0.5, type, rng);
        }
    map["blocks"] = blocks;

    Region streetsRegion(objects, sizes);
    for (const auto& set : spawnSets)
        for (const auto& p : set) streetsRegion.KeepClear({p[0].get<double>(), p[2].get<double>(), 3.0, 3.0});
    for (int k = 0; k <= n; ++k) {
        double c = streetLine(k);
        for (int seg = 0; seg < n; ++seg) {
            double a = streetLine(seg) + opt.streetWidth * 0.5, b = streetLine(seg + 1) - opt.streetWidth * 0.5;
            PlaceTraffic(streetsRegion, a, c, b, c, rng);  // along x
            PlaceTraffic(streetsRegion, c, a, c, b, rng);  // along z
        }
    }

    const double wallH = 30, wallT = 4;
    json walls = json::array();
    walls.push_back(Box(0, wallH * 0.5, -half - wallT * 0.5, extent + 2 * wallT, wallH, wallT));
    walls.push_back(Box(0, wallH * 0.5, half + wallT * 0.5, extent + 2 * wallT, wallH, wallT));
    walls.push_back(Box(-half - wallT * 0.5, wallH * 0.5, 0, wallT, wallH, extent + 2 * wallT));
    walls.push_back(Box(half + wallT * 0.5, wallH * 0.5, 0, wallT, wallH, extent + 2 * wallT));
    map["walls"] = walls;
    // Far below the shafts, above the depth at which bots give a lost target up.
    map["fallback"] = Box(0, -150, 0, extent * 4, 10, extent * 4);
    map["objects"] = objects;
    AddCityLife(map, opt, kinds);
    return map;
}

CityOptions PiratesOptions() {
    CityOptions o;
    o.id = "Pirates";
    o.theme = "pirates";
    o.seed = 20260202;
    o.blocksPerSide = 5;
    o.parks = 6;
    return o;
}

CityOptions FarmOptions() {
    CityOptions o;
    o.id = "Farm";
    o.theme = "scifi";
    o.seed = 20260303;
    o.blocksPerSide = 5;
    o.parks = 12;
    return o;
}

std::vector<CityOptions> ShippedMaps() { return {CityOptions{}, PiratesOptions(), FarmOptions()}; }

std::string WriteMap(const json& map) {
    std::string out = "{\n";
    bool firstKey = true;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!firstKey) out += ",\n";
        firstKey = false;
        out += "  " + json(it.key()).dump() + ": ";
        if (it->is_array() && !it->empty() && !it->front().is_number()) {
            out += "[\n";
            for (size_t i = 0; i < it->size(); ++i) {
                out += "    " + (*it)[i].dump();
                out += (i + 1 < it->size()) ? ",\n" : "\n";
            }
            out += "  ]";
        } else {
            out += it->dump();
        }
    }
    out += "\n}\n";
    return out;
}

json SizeHistogram(const json& map) {
    static constexpr int POINTS[21] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 23, 28, 30};
    std::map<int, std::pair<int, int>> bySize;
    for (const auto& o : map["objects"]) {
        int s = o["sizeRequired"].get<int>();
        int p = std::clamp(o["points"].get<int>(), 0, 20);
        bySize[s].first += 1;
        bySize[s].second += POINTS[p];
    }
    json out = json::array();
    for (auto& [size, v] : bySize) out.push_back({{"size", size}, {"count", v.first}, {"xp", v.second}});
    return out;
}

}  // namespace mapgen
