#pragma once

#include <algorithm>
#include <vector>

namespace crease {

// The live instances of one component class in scenes that run, for the services that drive
// them. Instances add themselves when created in a live scene and remove themselves when
// destroyed; the list keeps its capacity, so steady frames allocate nothing.
template <class T>
class LiveList {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void add(T* item) {
        auto& l = items();
        if (std::find(l.begin(), l.end(), item) == l.end()) l.push_back(item);
    }
    static void remove(T* item) {
        auto& l = items();
        if (auto it = std::find(l.begin(), l.end(), item); it != l.end()) l.erase(it);
    }
};

}  // namespace crease
