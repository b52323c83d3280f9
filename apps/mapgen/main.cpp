// Writes a map from a seed:
//   vorl-mapgen [--map City|Pirates|Farm] [--seed N] [--out FILE] [--histogram]
// With no --out the map goes to stdout. --histogram prints the objects per required
// size and the experience they hold, to check that every level has enough to eat.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "apps/mapgen/CityGenerator.h"

int main(int argc, char** argv) {
    mapgen::CityOptions opt;
    std::string out;
    bool histogram = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            opt.seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) {
                std::fprintf(stderr, "[mapgen] bad seed: %s\n", argv[i]);
                return 2;
            }
        } else if (a == "--map" && i + 1 < argc) {
            const std::string id = argv[++i];
            bool found = false;
            for (const auto& m : mapgen::ShippedMaps())
                if (m.id == id) {
                    opt = m;
                    found = true;
                }
            if (!found) {
                std::fprintf(stderr, "[mapgen] unknown map: %s\n", id.c_str());
                return 2;
            }
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--histogram") {
            histogram = true;
        } else {
            std::fprintf(stderr, "usage: vorl-mapgen [--map ID] [--seed N] [--out FILE] [--histogram]\n");
            return 2;
        }
    }
    auto map = mapgen::GenerateCity(opt);
    if (histogram) {
        auto h = mapgen::SizeHistogram(map);
        int total = 0;
        for (const auto& e : h) {
            std::printf("size %2d: %4d objects, %5d xp\n", e["size"].get<int>(), e["count"].get<int>(), e["xp"].get<int>());
            total += e["count"].get<int>();
        }
        std::printf("total: %d objects\n", total);
    }
    std::string text = mapgen::WriteMap(map);
    if (out.empty()) {
        if (!histogram) std::cout << text;
        return 0;
    }
    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    if (!f || !(f << text)) {
        std::fprintf(stderr, "[mapgen] cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
