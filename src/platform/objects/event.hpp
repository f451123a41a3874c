#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace crease {

// An ordered list of handlers raised synchronously. A member function is added for an object
// through subscribe(), which returns the subscription: the handler stays on the list until the
// subscription is reset or destroyed, so it cannot outlive its object when the object owns the
// subscription. A free function, which has no object to outlive, is added for good with add().
template <class... Args>
class Event {
    struct Handler {
        std::uint64_t id;
        std::function<void(Args...)> call;  // a function pointer or one object pointer: no allocation
    };
    struct List {
        std::vector<Handler> handlers;
        std::uint64_t nextId = 1;
    };

public:
    // Ends its handler when reset, reassigned or destroyed; outliving the event is harmless.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& o) noexcept : list_(std::move(o.list_)), id_(o.id_) { o.id_ = 0; }
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                reset();
                list_ = std::move(o.list_);
                id_ = o.id_;
                o.id_ = 0;
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }

        void reset() {
            if (auto list = list_.lock()) {
                auto& h = list->handlers;
                auto it = std::find_if(h.begin(), h.end(), [&](const Handler& x) { return x.id == id_; });
                if (it != h.end()) h.erase(it);
            }
            list_.reset();
            id_ = 0;
        }
        bool active() const { return id_ != 0 && !list_.expired(); }

    private:
        friend class Event;
        Subscription(const std::shared_ptr<List>& list, std::uint64_t id) : list_(list), id_(id) {}
        std::weak_ptr<List> list_;
        std::uint64_t id_ = 0;
    };

    template <auto Method, class C>
    [[nodiscard]] Subscription subscribe(C& target) {
        C* t = &target;
        return Subscription(list_, push([t](Args... args) { (t->*Method)(args...); }));
    }
    template <auto Function>
    void add() {
        push([](Args... args) { Function(args...); });
    }

    // Handlers added or removed by a handler take effect from the next raise.
    void raise(Args... args) const {
        std::vector<Handler> snapshot = list_->handlers;
        for (const Handler& h : snapshot) h.call(args...);
    }
    std::size_t size() const { return list_->handlers.size(); }
    void clear() { list_->handlers.clear(); }

private:
    template <class F>
    std::uint64_t push(F&& f) {
        const std::uint64_t id = list_->nextId++;
        list_->handlers.push_back({id, std::forward<F>(f)});
        return id;
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace crease
