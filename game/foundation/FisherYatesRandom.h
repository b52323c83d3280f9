#pragma once
#include <utility>
#include <vector>

#include "engine/core/Random.h"

class FisherYatesRandom {
public:
    // Shuffles in place with the engine's generator and returns the same list.
    template <class T> static std::vector<T>& Shuffle_Fisher_Yates(std::vector<T>& aList) {
        for (int i = static_cast<int>(aList.size()) - 1; i >= 0; --i) {
            int j = engine::Random::Range(0, i + 1);
            std::swap(aList[i], aList[j]);
        }
        return aList;
    }
};
