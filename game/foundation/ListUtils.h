#pragma once
#include <vector>

#include "engine/core/GameObject.h"

class ListUtils {
public:
    // Destroys the object of every element, in order, then empties the list.
    template <class C> static void ClearAndDestroy(std::vector<C*>& list) {
        for (C* c : list)
            if (c) engine::GameObject::Destroy(c->gameObject());
        list.clear();
    }
};
