#include "platform/time/sequence_scheduler.hpp"

#include <algorithm>

#include "platform/time/clock.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {
namespace {

// Min-heap order: the earliest deadline on top, ties in filing order.
struct LaterFirst {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        return a.until != b.until ? a.until > b.until : a.filed > b.filed;
    }
};

template <class E>
void destroyOwnedBy(std::vector<E>& queue, const Component& owner) {
    for (auto& e : queue)
        if (e.handle && e.handle.promise().owner == &owner) {
            e.handle.destroy();
            e.handle = {};
        }
}

}  // namespace

SequenceScheduler::~SequenceScheduler() { stopAll(); }

void SequenceScheduler::start(Component& owner, const char* name, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    h.promise().owner = &owner;
    h.promise().name = name;
    if (step(h, owner.handleId())) file(h, owner.handleId());
}

bool SequenceScheduler::step(Sequence::Handle h, HandleTable::Id ownerId) {
    auto& promise = h.promise();
    Running running{promise.owner, false, running_};
    running_ = &running;
    h.resume();
    running_ = running.outer;

    if (promise.error) [[unlikely]] {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        if (HandleTable::alive(ownerId)) Runtime::reportError(*promise.owner, promise.name, error);
        h.destroy();
        return false;
    }
    // Components are freed only at the end of the frame, after stopping their sequences, so
    // an owner destroyed meanwhile shows as `stopped`.
    if (running.stopped || h.done()) {
        h.destroy();
        return false;
    }
    return true;
}

void SequenceScheduler::file(Sequence::Handle h, HandleTable::Id ownerId) {
    const auto& promise = h.promise();
    Entry e{h, ownerId, 0, clock_.frameCount(), filed_++};
    switch (promise.wait) {
        case WaitKind::GameSeconds:
            e.until = clock_.time() + promise.seconds;
            gameTime_.push_back(e);
            std::push_heap(gameTime_.begin(), gameTime_.end(), LaterFirst{});
            break;
        case WaitKind::RealSeconds:
            e.until = clock_.realTime() + promise.seconds;
            realTime_.push_back(e);
            std::push_heap(realTime_.begin(), realTime_.end(), LaterFirst{});
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:
            nextFrame_.push_back(e);
            break;
        case WaitKind::PhysicsStep:
            physics_.push_back(e);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(e);
            break;
    }
}

void SequenceScheduler::resumeTimed() {
    const long frame = clock_.frameCount();
    resumeNextFrame(frame);
    resumeDue(gameTime_, clock_.time(), frame);
    resumeDue(realTime_, clock_.realTime(), frame);
}

void SequenceScheduler::resumeNextFrame(long frame) {
    // Walked by index over the entries there are now: sequences filed meanwhile are appended
    // and wait for the next pass. A sequence that waits for the next frame again keeps its
    // place, so the common case moves nothing.
    const std::size_t n = nextFrame_.size();
    bool holes = false;
    for (std::size_t i = 0; i < n; ++i) {
        Sequence::Handle h = nextFrame_[i].handle;
        const HandleTable::Id ownerId = nextFrame_[i].ownerId;
        if (!h) {
            holes = true;
            continue;
        }
        if (nextFrame_[i].frame >= frame) continue;  // never in the frame it began to wait
        // Cleared while it runs, so that stopping its owner meanwhile does not destroy it twice.
        nextFrame_[i].handle = {};
        if (!HandleTable::alive(ownerId)) {
            h.destroy();
            holes = true;
            continue;
        }
        if (!step(h, ownerId)) {
            holes = true;
            continue;
        }
        const WaitKind wait = h.promise().wait;
        if (wait == WaitKind::NextFrame || wait == WaitKind::None) {
            nextFrame_[i].handle = h;
            nextFrame_[i].frame = clock_.frameCount();
        } else {
            holes = true;
            file(h, ownerId);
        }
    }
    if (holes) std::erase_if(nextFrame_, [](const Entry& e) { return !e.handle; });
}

void SequenceScheduler::resumeDue(std::vector<Entry>& heap, double now, long frame) {
    // Due entries that began to wait this frame go back after the pass; so do those a resumed
    // sequence files with no time left, which keeps the pass finite.
    while (!heap.empty() && heap.front().until <= now) {
        std::pop_heap(heap.begin(), heap.end(), LaterFirst{});
        Entry e = heap.back();
        heap.pop_back();
        if (!e.handle) continue;
        if (!HandleTable::alive(e.ownerId)) {
            e.handle.destroy();
        } else if (e.frame >= frame) {
            notYet_.push_back(e);
        } else if (step(e.handle, e.ownerId)) {
            file(e.handle, e.ownerId);
        }
    }
    for (const Entry& e : notYet_) {
        heap.push_back(e);
        std::push_heap(heap.begin(), heap.end(), LaterFirst{});
    }
    notYet_.clear();
}

void SequenceScheduler::drain(std::vector<Entry>& queue) {
    // Sequences filed while draining go to the (now empty) queue and wait for the next pass.
    draining_.swap(queue);
    for (std::size_t i = 0; i < draining_.size(); ++i) {
        Sequence::Handle h = std::exchange(draining_[i].handle, {});
        const HandleTable::Id ownerId = draining_[i].ownerId;
        if (!h) continue;  // stopped while waiting in this pass
        if (!HandleTable::alive(ownerId))
            h.destroy();
        else if (step(h, ownerId))
            file(h, ownerId);
    }
    draining_.clear();
}

void SequenceScheduler::resumePhysicsStep() { drain(physics_); }

void SequenceScheduler::resumeEndOfFrame() { drain(endOfFrame_); }

void SequenceScheduler::stopOwner(const Component& owner) {
    for (auto* q : {&nextFrame_, &gameTime_, &realTime_, &physics_, &endOfFrame_, &draining_, &notYet_})
        destroyOwnedBy(*q, owner);
    // The next-frame list may be walked right now: its holes go at the end of that pass. The
    // queue being drained is walked by index and skips its holes.
    auto stopped = [](const Entry& e) { return !e.handle; };
    for (auto* heap : {&gameTime_, &realTime_})
        if (std::erase_if(*heap, stopped) > 0) std::make_heap(heap->begin(), heap->end(), LaterFirst{});
    std::erase_if(physics_, stopped);
    std::erase_if(endOfFrame_, stopped);
    // A sequence cannot be destroyed while it runs: it is destroyed when it next suspends.
    for (Running* r = running_; r != nullptr; r = r->outer)
        if (r->owner == &owner) r->stopped = true;
}

void SequenceScheduler::stopAll() {
    for (auto* q : {&nextFrame_, &gameTime_, &realTime_, &physics_, &endOfFrame_, &draining_, &notYet_}) {
        for (auto& e : *q)
            if (e.handle) e.handle.destroy();
        q->clear();
    }
    for (Running* r = running_; r != nullptr; r = r->outer) r->stopped = true;
}

std::size_t SequenceScheduler::running() const {
    std::size_t n = 0;
    for (const auto* q : {&nextFrame_, &gameTime_, &realTime_, &physics_, &endOfFrame_, &draining_, &notYet_})
        for (const auto& e : *q)
            if (e.handle) ++n;
    return n;
}

}  // namespace crease
