#pragma once
// Every live instance of a component type, in creation order. Queries walk this list instead of
// the scene tree; creation order makes their tie-breaking deterministic.
#include <algorithm>
#include <vector>

namespace Korvu::Engine {

template <class T>
class InstanceList {
public:
    static const std::vector<T*>& all() { return list(); }

protected:
    InstanceList() { list().push_back(static_cast<T*>(this)); }
    ~InstanceList() {
        auto& l = list();
        l.erase(std::remove(l.begin(), l.end(), static_cast<T*>(this)), l.end());
    }
    InstanceList(const InstanceList&) = delete;
    InstanceList& operator=(const InstanceList&) = delete;

private:
    static std::vector<T*>& list() {
        static std::vector<T*> s_list;
        return s_list;
    }
};

}  // namespace Korvu::Engine
