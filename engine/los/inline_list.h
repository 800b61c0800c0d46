#pragma once
// A list of at most N values kept inside its owner: the few nodes, walls
// and normals of a volume element, read on every step of a line through
// the grid, lie beside the element instead of in blocks of their own.

#include <array>
#include <cstddef>

template <typename T, std::size_t N>
class InlineList {
public:
    // Appends the value; false, appending nothing, when the list is full.
    bool push_back(const T& value)
    {
        if (m_size == N)
            return false;
        m_values[m_size++] = value;
        return true;
    }
    void clear() { m_size = 0; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& operator[](std::size_t i) const { return m_values[i]; }
    const T* begin() const { return m_values.data(); }
    const T* end() const { return m_values.data() + m_size; }

private:
    std::array<T, N> m_values{};
    std::size_t m_size = 0;
};
