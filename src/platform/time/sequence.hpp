#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace crease {

class Component;

enum class WaitKind { None, GameSeconds, RealSeconds, PhysicsStep, EndOfFrame, NextFrame };

// A timed sequence: a coroutine that a component starts and the runtime resumes. It waits only
// through the awaitables below: game seconds, real seconds, one physics step, the end of the
// frame or the next frame.
class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        std::exception_ptr error;
        // Set by the scheduler when the sequence starts.
        Component* owner = nullptr;
        const char* name = "";

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from pooled slabs: no heap call per sequence once the pool is warm,
        // and the frames the runtime resumes every frame sit close together.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await waitSeconds(1): one second of game time (stands still while the time scale is 0).
inline detail::WaitAwaiter waitSeconds(float s) { return {WaitKind::GameSeconds, s}; }
// co_await waitRealSeconds(1): one second of real time, whatever the time scale.
inline detail::WaitAwaiter waitRealSeconds(float s) { return {WaitKind::RealSeconds, s}; }
// co_await waitPhysicsStep(): resumes after the next physics step's contact callbacks.
inline detail::WaitAwaiter waitPhysicsStep() { return {WaitKind::PhysicsStep, 0}; }
// co_await waitEndOfFrame(): resumes after this frame is rendered.
inline detail::WaitAwaiter waitEndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// co_await nextFrame(): resumes after the per-frame hooks of the next frame.
inline detail::WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }

}  // namespace crease
