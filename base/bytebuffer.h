// CByteBuffer: the growable byte container of the network library. Bytes are
// appended at the back, taken from the front, occasionally put in front. The
// block grows in whole kilobytes and never shrinks.
#pragma once

#include <cstdint>

class CByteBuffer {
public:
    CByteBuffer() = default;
    virtual ~CByteBuffer();
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;

    void Reset();
    unsigned GetSize() const { return m_data ? static_cast<unsigned>(m_end - m_data) : 0; }
    unsigned GetCapacity() const { return m_capacity; }
    uint8_t* GetData(unsigned offset = 0) const { return m_data + offset; }

    // Each returns the count handled; 0 when the new size would pass 4 GiB
    // (the buffer is then unchanged).
    unsigned Append(const void* src, unsigned n);
    unsigned Prepend(const void* src, unsigned n);
    unsigned Read(void* dst, unsigned n);
    unsigned Discard(unsigned n);
    unsigned Reserve(unsigned n);

private:
    bool Grow(unsigned extra);

    uint8_t* m_data = nullptr;
    uint8_t* m_end = nullptr;
    unsigned m_capacity = 0;
};
