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
    resume(Entry{h, &owner, owner.handleId(), name, WaitKind::None, 0, clock_.frameCount()});
}

void SequenceScheduler::resume(const Entry& e) {
    std::size_t slot = resuming_.size();
    resuming_.emplace_back(e.owner, false);
    e.handle.resume();
    bool stopped = resuming_[slot].second;
    resuming_.pop_back();

    auto& promise = e.handle.promise();
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        if (HandleTable::alive(e.ownerId)) Runtime::reportError(*e.owner, e.name, error);
        e.handle.destroy();
        return;
    }
    if (stopped || e.handle.done() || !HandleTable::alive(e.ownerId)) {
        e.handle.destroy();
        return;
    }
    file(e);
}

void SequenceScheduler::file(const Entry& e) {
    // Entries are written in place: copying a partly rewritten entry stalls the store buffer.
    const auto& promise = e.handle.promise();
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
    Entry& filed = queue->emplace_back(e);
    filed.kind = promise.wait;
    filed.until = until;
    filed.frame = clock_.frameCount();
}

inline bool SequenceScheduler::timedReady(const Entry& e) const {
    switch (e.kind) {
        case WaitKind::GameSeconds:
            return clock_.time() >= e.until && clock_.frameCount() > e.frame;
        case WaitKind::RealSeconds:
            return clock_.realTime() >= e.until && clock_.frameCount() > e.frame;
        default:
            return clock_.frameCount() > e.frame;
    }
}

template <class Ready>
void SequenceScheduler::drain(std::vector<Entry>& queue, Ready ready) {
    // Sequences filed while draining go to the (now empty) queue and wait for the next pass.
    draining_.swap(queue);
    for (std::size_t i = 0; i < draining_.size(); ++i) {
        Entry e = draining_[i];
        if (!e.handle) continue;  // stopped while waiting in this pass
        if (!HandleTable::alive(e.ownerId)) {
            e.handle.destroy();
            continue;
        }
        if (ready(e)) {
            draining_[i].handle = {};
            resume(e);
        } else {
            draining_[i].handle = {};
            queue.push_back(e);
        }
    }
    draining_.clear();
}

void SequenceScheduler::resumeTimed() {
    drain(timed_, [this](const Entry& e) { return timedReady(e); });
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
            if (e.handle && e.owner == &owner) {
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
    for (auto& r : resuming_)
        if (r.first == &owner) r.second = true;
}

void SequenceScheduler::stopAll() {
    for (auto* q : {&timed_, &physics_, &endOfFrame_, &draining_}) {
        for (auto& e : *q)
            if (e.handle) e.handle.destroy();
        q->clear();
    }
    for (auto& r : resuming_) r.second = true;
}

std::size_t SequenceScheduler::running() const {
    std::size_t n = 0;
    for (const auto* q : {&timed_, &physics_, &endOfFrame_, &draining_})
        for (const auto& e : *q)
            if (e.handle) ++n;
    return n;
}

}  // namespace crease
