/*
 * Gives the coroutine frames of Sequence their memory. Small frames are rounded up to a size class
 * and taken from its free list, which grows by a slab when empty; larger ones go to the global
 * heap. The size passed on release picks the list again, so it must be the size asked for.
 */
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "platform/sequence.hpp"

namespace crease {

namespace {

// Free lists of coroutine frames by size class; slabs are kept for the whole run. All
// sequences run on the main thread.
class FramePool {
public:
    // Ascending, as sizeClass() takes the first that fits: 300 bytes get a frame of 512, and 1025
    // bytes fit none.
    static constexpr std::size_t kClasses[] = {128, 256, 512, 1024};
    static constexpr std::size_t kPerSlab = 64;

    void* take(std::size_t size) {
        int c = sizeClass(size);
        if (c < 0) return ::operator new(size);
        Free*& head = free_[static_cast<std::size_t>(c)];
        if (head == nullptr) grow(static_cast<std::size_t>(c));
        Free* f = head;
        head = f->next;
        return f;
    }
    void give(void* p, std::size_t size) noexcept {
        int c = sizeClass(size);
        if (c < 0) {
            ::operator delete(p);
            return;
        }
        auto* f = static_cast<Free*>(p);
        f->next = free_[static_cast<std::size_t>(c)];
        free_[static_cast<std::size_t>(c)] = f;
    }

private:
    // Lies in the first bytes of a free frame, so the lists need no memory of their own.
    struct Free {
        Free* next;
    };
    static int sizeClass(std::size_t size) {
        for (std::size_t i = 0; i < std::size(kClasses); ++i)
            if (size <= kClasses[i]) return static_cast<int>(i);
        return -1;
    }
    void grow(std::size_t c) {
        const std::size_t frame = kClasses[c];
        slabs_.push_back(std::make_unique<std::byte[]>(frame * kPerSlab));
        std::byte* slab = slabs_.back().get();
        // Pushed from last to first, so that a new slab's frames are taken in rising address
        // order.
        for (std::size_t i = kPerSlab; i-- > 0;) give(slab + i * frame, frame);
    }

    std::array<Free*, std::size(kClasses)> free_{};
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
};

FramePool& pool() {
    static FramePool p;
    return p;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return pool().take(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    pool().give(frame, size);
}

}  // namespace crease
