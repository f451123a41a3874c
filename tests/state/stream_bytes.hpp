/*
 * Appends the pieces of a binary object stream to one growing buffer. Each writing method returns
 * the object, so calls chain in file order, and the record helpers build on u8, i32, lps and raw.
 * Nothing is checked, which lets tests build broken streams too.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace crease::test {

using Bytes = std::vector<std::uint8_t>;

// Builds binary object streams by hand, byte by byte, the way another writer may lay them out.
class StreamBytes {
public:
    StreamBytes& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    StreamBytes& i32(std::int32_t v) {
        // Lowest byte first. The shift is done on the unsigned value, so -1 gives four bytes of
        // 0xFF.
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // LengthPrefixedString: 7 bits of the length per byte, low bits first.
    StreamBytes& lps(std::string_view s) {
        std::size_t n = s.size();
        // The loop body runs at least once, so an empty string still gets its length byte of 0.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            bytes_.push_back(n != 0 ? (b | 0x80) : b);
        } while (n != 0);
        return raw(s);
    }
    StreamBytes& raw(std::string_view s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    StreamBytes& raw(const Bytes& b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    StreamBytes& fill(std::size_t n, std::uint8_t v) {
        bytes_.insert(bytes_.end(), n, v);
        return *this;
    }
    StreamBytes& header(std::int32_t root = 1) { return u8(0x00).i32(root).i32(-1).i32(1).i32(0); }
    StreamBytes& library(std::int32_t id, std::string_view name) { return u8(0x0C).i32(id).lps(name); }
    StreamBytes& reference(std::int32_t id) { return u8(0x09).i32(id); }
    StreamBytes& arrayOf(std::int32_t id, std::uint8_t type, const Bytes& elements) {
        return u8(0x0F).i32(id).i32(static_cast<std::int32_t>(elements.size())).u8(type).raw(elements);
    }
    StreamBytes& end() { return u8(0x0B); }

    // Refers to the buffer inside this object, so a chain on a temporary must be copied within the
    // same expression.
    const Bytes& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

}  // namespace crease::test
