#pragma once
// Multicast notification of the physics world: handlers run synchronously in subscription order;
// a handler may unsubscribe itself or others while the event runs. Raising does not allocate.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Korvu::GameCore::Physics {

template <typename... Args>
class PhysicsEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Unsubscribe.
    int Subscribe(Handler handler) {
        _handlers.push_back({++_lastToken, std::move(handler)});
        return _lastToken;
    }
    void Unsubscribe(int token) {
        for (auto& e : _handlers) {
            if (e.token == token) {
                e.token = 0;
                _dirty = true;
            }
        }
        if (_depth == 0) Compact();
    }
    void Clear() {
        for (auto& e : _handlers) e.token = 0;
        _dirty = true;
        if (_depth == 0) Compact();
    }
    size_t count() const {
        size_t n = 0;
        for (auto& e : _handlers) n += e.token != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_depth;
        // Handlers added while raising are called from the next raise on.
        size_t n = _handlers.size();
        for (size_t i = 0; i < n; ++i) {
            if (_handlers[i].token != 0) _handlers[i].handler(args...);
        }
        --_depth;
        if (_depth == 0 && _dirty) Compact();
    }

private:
    struct Entry {
        int token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return e.token == 0; });
        _dirty = false;
    }
    std::vector<Entry> _handlers;
    int _lastToken = 0;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace Korvu::GameCore::Physics
