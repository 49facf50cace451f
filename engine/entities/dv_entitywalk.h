#pragma once
// Walks an entity tree without recursion: copied groups may nest deeply.

#include <vector>

#include "engine/entities/dv_entitycontainer.h"

// Calls f on root and everything below it (children of containers, inserts' generated
// content, blocks' entities), undone entities included.
template <typename F>
void forEachBelow(DV_Entity* root, F f) {
    std::vector<DV_Entity*> todo{root};
    while (!todo.empty()) {
        DV_Entity* e = todo.back();
        todo.pop_back();
        if (!e)
            continue;
        f(e);
        if (e->isContainer())
            for (DV_Entity* child : *static_cast<DV_EntityContainer*>(e))
                todo.push_back(child);
    }
}
