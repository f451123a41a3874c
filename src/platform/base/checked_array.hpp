#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/base/errors.hpp"

namespace crease {

// A fixed-length array whose indexing throws IndexOutOfRange instead of reading past its
// end; the per-stage and per-chapter tables are indexed by numbers that come from scenes.
template <class T, std::size_t N>
class CheckedArray {
public:
    static constexpr std::size_t length = N;

    T& operator[](long long i) { return values_[check(i)]; }
    const T& operator[](long long i) const { return values_[check(i)]; }
    static constexpr std::size_t size() { return N; }
    void fill(const T& v) { values_.fill(v); }
    auto begin() { return values_.begin(); }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }
    bool operator==(const CheckedArray&) const = default;

private:
    static std::size_t check(long long i) {
        if (i < 0 || static_cast<std::size_t>(i) >= N)
            throw IndexOutOfRange("index " + std::to_string(i) + " outside an array of " + std::to_string(N));
        return static_cast<std::size_t>(i);
    }

    std::array<T, N> values_{};
};

}  // namespace crease
