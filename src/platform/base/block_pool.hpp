#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace crease {

// Free lists of memory blocks by size class, carved from slabs that are kept for the whole
// run; larger requests go to the heap. Things the frame loop walks every frame (components,
// coroutine frames) come from here, so they sit close together and a warm pool needs no heap
// call. Main thread only.
class BlockPool {
public:
    void* take(std::size_t size);
    void give(void* block, std::size_t size) noexcept;

private:
    static constexpr std::size_t kClasses[] = {64, 128, 256, 512, 1024};
    static constexpr std::size_t kPerSlab = 64;
    struct Free {
        Free* next;
    };
    static int sizeClass(std::size_t size);
    void grow(std::size_t c);

    std::array<Free*, std::size(kClasses)> free_{};
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
};

}  // namespace crease
