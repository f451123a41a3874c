#include "platform/sequence_scheduler.hpp"

#include <algorithm>

#include "platform/clock.hpp"
#include "platform/component.hpp"
#include "platform/runtime.hpp"

namespace crease {

SequenceScheduler::~SequenceScheduler() { stopAll(); }

void SequenceScheduler::start(Component& owner, const char* name, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    h.promise().owner = &owner;
    h.promise().name = name;
    resume(h, owner.handleId());
}

void SequenceScheduler::resume(Sequence::Handle h, HandleTable::Id ownerId) {
    auto& promise = h.promise();
    Running running{promise.owner, false, running_};
    running_ = &running;
    h.resume();
    running_ = running.outer;

    if (promise.error) [[unlikely]] {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        if (HandleTable::alive(ownerId)) Runtime::reportError(*promise.owner, promise.name, error);
        h.destroy();
        return;
    }
    // Components are freed only at the end of the frame, after stopping their sequences, so
    // an owner destroyed meanwhile shows as `stopped`.
    if (running.stopped || h.done()) {
        h.destroy();
        return;
    }
    std::vector<Entry>* queue = &timed_;
    double until = 0;
    switch (promise.wait) {
        case WaitKind::GameSeconds: until = clock_.time() + promise.seconds; break;
        case WaitKind::RealSeconds: until = clock_.realTime() + promise.seconds; break;
        case WaitKind::NextFrame:
        case WaitKind::None: break;
        case WaitKind::PhysicsStep: queue = &physics_; break;
        case WaitKind::EndOfFrame: queue = &endOfFrame_; break;
    }
    queue->push_back(Entry{h, ownerId, until, clock_.frameCount(), promise.wait});
}

template <class Ready>
void SequenceScheduler::drain(std::vector<Entry>& queue, Ready ready) {
    // Sequences filed while draining go to the (now empty) queue and wait for the next pass.
    draining_.swap(queue);
    for (std::size_t i = 0; i < draining_.size(); ++i) {
        Entry& e = draining_[i];
        Sequence::Handle h = e.handle;
        if (!h) continue;  // stopped while waiting in this pass
        e.handle = {};
        if (!HandleTable::alive(e.ownerId)) {
            h.destroy();
        } else if (ready(e)) {
            resume(h, e.ownerId);
        } else {
            queue.push_back(Entry{h, e.ownerId, e.until, e.frame, e.kind});
        }
    }
    draining_.clear();
}

void SequenceScheduler::resumeTimed() {
    const long frame = clock_.frameCount();
    const double time = clock_.time(), realTime = clock_.realTime();
    drain(timed_, [&](const Entry& e) {
        if (e.frame >= frame) return false;  // never in the frame it began to wait
        switch (e.kind) {
            case WaitKind::GameSeconds: return time >= e.until;
            case WaitKind::RealSeconds: return realTime >= e.until;
            default: return true;
        }
    });
}

void SequenceScheduler::resumePhysicsStep() {
    drain(physics_, [](const Entry&) { return true; });
}

void SequenceScheduler::resumeEndOfFrame() {
    drain(endOfFrame_, [](const Entry&) { return true; });
}

void SequenceScheduler::stopOwner(const Component& owner) {
    auto stopIn = [&](std::vector<Entry>& q) {
        for (auto& e : q)
            if (e.handle && e.handle.promise().owner == &owner) {
                e.handle.destroy();
                e.handle = {};
            }
    };
    stopIn(timed_);
    stopIn(physics_);
    stopIn(endOfFrame_);
    // The queue being drained is walked by index; its stopped entries are skipped there.
    stopIn(draining_);
    auto stopped = [](const Entry& e) { return !e.handle; };
    std::erase_if(timed_, stopped);
    std::erase_if(physics_, stopped);
    std::erase_if(endOfFrame_, stopped);
    // A sequence cannot be destroyed while it runs: it is destroyed when it next suspends.
    for (Running* r = running_; r != nullptr; r = r->outer)
        if (r->owner == &owner) r->stopped = true;
}

void SequenceScheduler::stopAll() {
    for (auto* q : {&timed_, &physics_, &endOfFrame_, &draining_}) {
        for (auto& e : *q)
            if (e.handle) e.handle.destroy();
        q->clear();
    }
    for (Running* r = running_; r != nullptr; r = r->outer) r->stopped = true;
}

std::size_t SequenceScheduler::running() const {
    std::size_t n = 0;
    for (const auto* q : {&timed_, &physics_, &endOfFrame_, &draining_})
        for (const auto& e : *q)
            if (e.handle) ++n;
    return n;
}

}  // namespace crease
