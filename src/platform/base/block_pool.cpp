#include "platform/base/block_pool.hpp"

#include <new>

namespace crease {

int BlockPool::sizeClass(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer every block is its own heap block, so that a use after
    // free is still caught.
    (void)size;
    return -1;
#endif
    for (std::size_t i = 0; i < std::size(kClasses); ++i)
        if (size <= kClasses[i]) return static_cast<int>(i);
    return -1;
}

void* BlockPool::take(std::size_t size) {
    const int c = sizeClass(size);
    if (c < 0) return ::operator new(size);
    Free*& head = free_[static_cast<std::size_t>(c)];
    if (head == nullptr) grow(static_cast<std::size_t>(c));
    Free* f = head;
    head = f->next;
    return f;
}

void BlockPool::give(void* block, std::size_t size) noexcept {
    const int c = sizeClass(size);
    if (c < 0) {
        ::operator delete(block);
        return;
    }
    auto* f = static_cast<Free*>(block);
    f->next = free_[static_cast<std::size_t>(c)];
    free_[static_cast<std::size_t>(c)] = f;
}

void BlockPool::grow(std::size_t c) {
    const std::size_t size = kClasses[c];
    // Blocks are handed out in address order, so things made one after another sit together.
    slabs_.push_back(std::make_unique<std::byte[]>(size * kPerSlab));
    std::byte* slab = slabs_.back().get();
    // Straight onto the class's free list: the slab's blocks never go back to the heap.
    Free*& head = free_[c];
    for (std::size_t i = kPerSlab; i-- > 0;) head = ::new (slab + i * size) Free{head};
}

}  // namespace crease
