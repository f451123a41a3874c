#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/handle_table.hpp"
#include "platform/time/sequence.hpp"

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

    // Sequences waiting for the next frame, then those waiting in game or real time.
    void resumeTimed();
    void resumePhysicsStep();
    void resumeEndOfFrame();

private:
    // A waiting sequence; its owner and name live in its promise.
    struct Entry {
        Sequence::Handle handle;
        HandleTable::Id ownerId;
        double until;         // game or real seconds, for timed waits
        long frame;           // the frame it began to wait in
        std::uint64_t filed;  // order of filing: equal deadlines resume in this order
    };
    // A sequence being resumed now; they chain outwards when one starts another.
    struct Running {
        const Component* owner;
        bool stopped;
        Running* outer;
    };

    // Runs the sequence to its next wait; false when it ended, failed or was stopped, and
    // is destroyed.
    bool step(Sequence::Handle handle, HandleTable::Id ownerId);
    // Files a suspended sequence in the queue of what it waits for.
    void file(Sequence::Handle handle, HandleTable::Id ownerId);
    void resumeNextFrame(long frame);
    void resumeDue(std::vector<Entry>& heap, double now, long frame);
    void drain(std::vector<Entry>& queue);

    const Clock& clock_;
    // Next-frame waits are resumed where they stand; timed waits sit in heaps by deadline.
    std::vector<Entry> nextFrame_, gameTime_, realTime_, physics_, endOfFrame_, draining_, notYet_;
    std::uint64_t filed_ = 0;
    Running* running_ = nullptr;
};

}  // namespace crease
