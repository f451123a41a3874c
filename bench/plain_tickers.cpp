/*
 * Makes tickers whose hooks do nothing but count, each with a coroutine that counts its own
 * resumes. The ticker owns the coroutine's frame, and PlainTicker::sequence is a bare copy of the
 * handle, so it must not be resumed once the ticker is gone.
 */
#include "bench/plain_tickers.hpp"

#include <exception>

namespace crease::bench {
namespace {

// The least a coroutine that awaits the next frame needs: suspend, be resumed, loop.
struct PlainSequence {
    struct promise_type {
        PlainSequence get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // The first resume only runs to the co_await and counts nothing; the second makes resumes
        // 1.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

PlainSequence everyFrame(PlainTicker& t) {
    for (;;) {
        co_await std::suspend_always{};
        ++t.resumes;
    }
}

struct CountingTicker : PlainTicker {
    void update() override { ++frames; }
    void fixedUpdate() override { ++steps; }
};

struct StridingTicker : PlainTicker {
    void update() override { frames += 1; }
    void fixedUpdate() override { steps += 1; }
};

class OwnedSequence final {
public:
    // PlainSequence has no destructor that frees the frame, so the handle can be taken out of the
    // temporary and destroyed here.
    explicit OwnedSequence(PlainTicker& t) : handle_(everyFrame(t).handle) { t.sequence = handle_; }
    ~OwnedSequence() { handle_.destroy(); }
    OwnedSequence(const OwnedSequence&) = delete;
    OwnedSequence& operator=(const OwnedSequence&) = delete;

private:
    std::coroutine_handle<> handle_;
};

template <class Base>
struct WithSequence final : Base {
    // Base is built before owned and destroyed after it, so the reference kept in the coroutine's
    // frame stays valid for the coroutine's whole life.
    WithSequence() : owned(*this) {}
    OwnedSequence owned;
};

}  // namespace

std::unique_ptr<PlainTicker> makePlainTicker(int kind) {
    if (kind % 2 == 0) return std::make_unique<WithSequence<CountingTicker>>();
    return std::make_unique<WithSequence<StridingTicker>>();
}

}  // namespace crease::bench
