#pragma once
// Every live instance of a component type, in creation order. Queries walk this list instead of
// the scene tree; creation order makes their tie-breaking deterministic.
#include <algorithm>
#include <vector>

namespace Korvu::Engine {

template <class T>
class InstanceList {
public:
    // The instances, converted to T only here, once they are fully built.
    static std::vector<T*> all() {
        std::vector<T*> out;
        out.reserve(list().size());
        for (InstanceList* i : list()) out.push_back(static_cast<T*>(i));
        return out;
    }

    // Visits the instances without copying the list; `fn` must not create or destroy any.
    template <class Fn>
    static void ForEach(Fn&& fn) {
        for (InstanceList* i : list()) fn(static_cast<T*>(i));
    }

protected:
    InstanceList() { list().push_back(this); }
    ~InstanceList() {
        auto& l = list();
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
    }
    InstanceList(const InstanceList&) = delete;
    InstanceList& operator=(const InstanceList&) = delete;

private:
    // Never destroyed: an instance freed while the program exits (a scene still loaded when the
    // statics go) must still find the list it leaves, whatever was destroyed before it.
    static std::vector<InstanceList*>& list() {
        static auto* s_list = new std::vector<InstanceList*>();
        return *s_list;
    }
};

}  // namespace Korvu::Engine
