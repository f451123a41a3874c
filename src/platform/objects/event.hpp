#pragma once

#include <algorithm>
#include <vector>

namespace crease {

// An ordered list of handlers raised synchronously. A handler is a member function bound to
// an object, or a free function; it is added and removed by that identity.
template <class... Args>
class Event {
public:
    template <auto Method, class C>
    void add(C* target) {
        handlers_.push_back({target, &callMember<Method, C>});
    }
    template <auto Method, class C>
    void remove(C* target) {
        erase({target, &callMember<Method, C>});
    }
    template <auto Function>
    void add() {
        handlers_.push_back({nullptr, &callFree<Function>});
    }
    template <auto Function>
    void remove() {
        erase({nullptr, &callFree<Function>});
    }

    // Handlers added or removed by a handler take effect from the next raise.
    void raise(Args... args) const {
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h.call(h.target, args...);
    }
    std::size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    struct Handler {
        void* target;
        void (*call)(void*, Args...);
        bool operator==(const Handler&) const = default;
    };
    template <auto Method, class C>
    static void callMember(void* t, Args... args) {
        (static_cast<C*>(t)->*Method)(args...);
    }
    template <auto Function>
    static void callFree(void*, Args... args) {
        Function(args...);
    }
    // Removes the last handler with this identity, as a delegate list does.
    void erase(const Handler& h) {
        auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    }

    std::vector<Handler> handlers_;
};

}  // namespace crease
