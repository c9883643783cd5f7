#pragma once
// A running 64-bit digest (FNV-1a) of plain values: what a frame would draw, to tell whether it
// changed since the last one.
#include <cstddef>
#include <cstdint>

namespace Korvu::Engine::Sdl {

class Digest {
public:
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) m_value = (m_value ^ p[i]) * 0x100000001b3ull;
    }
    // Values without padding bytes: numbers, pointers, glm vectors and matrices.
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof(value));
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325ull;
};

}  // namespace Korvu::Engine::Sdl
