#pragma once

#include <vector>

#include "platform/handle_table.hpp"
#include "platform/sequence.hpp"

namespace crease {

class Clock;
class Component;

// Owns the running timed sequences and resumes each at its point of the frame. Queues keep
// their capacity, so resuming sequences allocates nothing in steady state.
class SequenceScheduler {
public:
    explicit SequenceScheduler(const Clock& clock) : clock_(clock) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    void start(Component& owner, const char* name, Sequence sequence);
    void stopOwner(const Component& owner);
    void stopAll();
    std::size_t running() const;

    // Sequences waiting in game or real time, or for the next frame.
    void resumeTimed();
    void resumePhysicsStep();
    void resumeEndOfFrame();

private:
    // A waiting sequence; its owner and name live in its promise.
    struct Entry {
        Sequence::Handle handle;
        HandleTable::Id ownerId;
        double until;  // game or real seconds, for timed waits
        long frame;    // the frame it began to wait in
        WaitKind kind;
    };
    // A sequence being resumed now; they chain outwards when one starts another.
    struct Running {
        const Component* owner;
        bool stopped;
        Running* outer;
    };

    void resume(Sequence::Handle handle, HandleTable::Id ownerId);
    template <class Ready>
    void drain(std::vector<Entry>& queue, Ready ready);

    const Clock& clock_;
    std::vector<Entry> timed_, physics_, endOfFrame_, draining_;
    Running* running_ = nullptr;
};

}  // namespace crease
