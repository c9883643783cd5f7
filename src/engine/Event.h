#pragma once
// Multicast event. Handlers run synchronously in subscription order; raising an event with no
// handlers does nothing. While the event runs a handler may add or remove handlers: a removed
// handler is not called later in that raise, an added one only from the next raise on.
//
//   Event<int> OnSelected;
//   EventToken t = OnSelected.Add([](int i) { ... });
//   OnSelected.Add(this, &Window::OnItemSelected);      // removable by identity:
//   OnSelected.Remove(this, &Window::OnItemSelected);
//   OnSelected.Invoke(3);
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Korvu::Engine {

struct EventToken {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

namespace detail {
inline uint64_t NextEventTokenId() {
    static uint64_t s_next = 0;
    return ++s_next;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Copying an event would duplicate subscriptions that owners expect to remove once.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventToken Add(Handler handler) {
        if (!handler) return {};
        Entry e;
        e.token = EventToken{detail::NextEventTokenId()};
        e.handler = std::move(handler);
        m_entries.push_back(std::move(e));
        return m_entries.back().token;
    }

    // Member function handler (of the object's class or a base); removable with Remove(obj, fn).
    template <class O, class T, class R, class... P>
    EventToken Add(O* obj, R (T::*fn)(P...)) {
        static_assert(std::is_base_of_v<T, O>, "the handler must be a member of the object");
        if (!obj || !fn) return {};
        T* self = obj;
        EventToken token = Add([self, fn](Args... args) { (self->*fn)(args...); });
        Identify(m_entries.back(), obj, fn);
        return token;
    }
    template <class O, class T, class R, class... P>
    EventToken Add(const O* obj, R (T::*fn)(P...) const) {
        static_assert(std::is_base_of_v<T, O>, "the handler must be a member of the object");
        if (!obj || !fn) return {};
        const T* self = obj;
        EventToken token = Add([self, fn](Args... args) { (self->*fn)(args...); });
        Identify(m_entries.back(), obj, fn);
        return token;
    }

    bool Remove(EventToken token) {
        if (!token.valid()) return false;
        for (auto& e : m_entries)
            if (!e.removed && e.token == token) return MarkRemoved(e);
        return false;
    }

    // Removes the most recently added subscription of `fn` on `obj`, as "-=" does.
    template <class O, class T, class R, class... P>
    bool Remove(const O* obj, R (T::*fn)(P...)) {
        return RemoveIdentity(obj, fn);
    }
    template <class O, class T, class R, class... P>
    bool Remove(const O* obj, R (T::*fn)(P...) const) {
        return RemoveIdentity(obj, fn);
    }

    // Removes every member-function subscription of `obj`.
    int RemoveAllOf(const void* obj) {
        int n = 0;
        for (auto& e : m_entries)
            if (!e.removed && e.target == obj && obj) {
                e.removed = true;
                ++n;
            }
        Compact();
        return n;
    }

    void Clear() {
        for (auto& e : m_entries) e.removed = true;
        Compact();
    }

    template <class O, class T, class R, class... P>
    bool Contains(const O* obj, R (T::*fn)(P...)) const {
        return FindIdentity(obj, fn) >= 0;
    }
    bool Contains(EventToken token) const {
        for (auto& e : m_entries)
            if (!e.removed && e.token == token) return true;
        return false;
    }
    int count() const {
        int n = 0;
        for (auto& e : m_entries) n += e.removed ? 0 : 1;
        return n;
    }
    bool empty() const { return count() == 0; }

    void Invoke(Args... args) {
        const size_t n = m_entries.size();  // handlers added during this raise wait for the next
        ++m_depth;
        for (size_t i = 0; i < n; ++i) {
            // A deque keeps element addresses stable while handlers append.
            Entry& e = m_entries[i];
            if (!e.removed) e.handler(args...);
        }
        --m_depth;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    static constexpr size_t kIdentitySize = 2 * sizeof(void*);

    struct Entry {
        EventToken token;
        Handler handler;
        const void* target = nullptr;
        const std::type_info* fnType = nullptr;
        std::array<unsigned char, kIdentitySize> fnBytes{};
        bool removed = false;
    };

    template <class T, class F>
    static void Identify(Entry& e, const T* obj, F fn) {
        static_assert(sizeof(F) <= kIdentitySize, "member function pointer too large");
        e.target = static_cast<const void*>(obj);
        e.fnType = &typeid(F);
        std::memcpy(e.fnBytes.data(), &fn, sizeof(F));
    }
    template <class T, class F>
    static bool Matches(const Entry& e, const T* obj, F fn) {
        if (e.removed || e.target != static_cast<const void*>(obj) || !e.fnType ||
            *e.fnType != typeid(F))
            return false;
        return std::memcmp(e.fnBytes.data(), &fn, sizeof(F)) == 0;
    }
    template <class T, class F>
    int FindIdentity(const T* obj, F fn) const {
        for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i)
            if (Matches(m_entries[i], obj, fn)) return i;
        return -1;
    }
    template <class T, class F>
    bool RemoveIdentity(const T* obj, F fn) {
        int i = FindIdentity(obj, fn);
        return i >= 0 && MarkRemoved(m_entries[i]);
    }
    bool MarkRemoved(Entry& e) {
        e.removed = true;
        Compact();
        return true;
    }
    void Compact() {
        if (m_depth > 0) return;  // never erase while a raise walks the list
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    }

    std::deque<Entry> m_entries;
    int m_depth = 0;
};

}  // namespace Korvu::Engine
