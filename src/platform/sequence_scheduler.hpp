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
    struct Entry {
        Sequence::Handle handle;
        Component* owner;
        HandleTable::Id ownerId;
        const char* name;
        WaitKind kind;
        double until;
        long frame;
    };

    void resume(const Entry& entry);
    void file(const Entry& entry);
    template <class Ready>
    void drain(std::vector<Entry>& queue, Ready ready);
    bool timedReady(const Entry& e) const;

    const Clock& clock_;
    std::vector<Entry> timed_, physics_, endOfFrame_, draining_;
    // Sequences being resumed right now, innermost last, and whether they were stopped meanwhile.
    std::vector<std::pair<const Component*, bool>> resuming_;
};

}  // namespace crease
