/*
 * Takes the storage of sequence coroutine frames from one block pool, built on first use, and
 * gives it back with its size.
 */
#include "platform/base/block_pool.hpp"
#include "platform/time/sequence.hpp"

namespace crease {

namespace {

BlockPool& framePool() {
    static BlockPool pool;
    return pool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return framePool().take(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    framePool().give(frame, size);
}

}  // namespace crease
