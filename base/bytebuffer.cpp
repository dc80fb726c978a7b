/*
 * Keeps a growable run of bytes at the start of one heap block, with m_end marking the end of the
 * content, so taking bytes from the front moves the rest down. Append and Prepend make room
 * through Grow, which calls Reserve when the block is too small. Reserve replaces the block, so
 * pointers from GetData go stale whenever the buffer grows.
 */
#include "bytebuffer.h"

#include <cstring>
#include <new>

namespace {
constexpr unsigned kBlock = 1024;
constexpr uint64_t kMaxCapacity = 0xFFFFFC00u;  // largest multiple of 1024 in 32 bits
}  // namespace

CByteBuffer::~CByteBuffer()
{
    delete[] m_data;
}

void CByteBuffer::Reset()
{
    m_end = m_data;
    if (m_capacity < kBlock) {
        Reserve(kBlock);
    }
}

// Zero also means that the block was already large enough, so Grow compares the capacity before
// calling.
unsigned CByteBuffer::Reserve(unsigned n)
{
    if (n <= m_capacity) {
        return 0;
    }
    // 64-bit arithmetic keeps a count near 4 GiB from wrapping; 2049 rounds up to 3072.
    uint64_t rounded = (static_cast<uint64_t>(n) + kBlock - 1) / kBlock * kBlock;
    if (rounded > kMaxCapacity) {
        return 0;
    }
    unsigned size = GetSize();
    uint8_t* block = new uint8_t[rounded];  // throws std::bad_alloc; nothing changed yet
    if (size) {
        memcpy(block, m_data, size);
    }
    delete[] m_data;
    m_data = block;
    m_end = block + size;
    m_capacity = static_cast<unsigned>(rounded);
    return m_capacity;
}

bool CByteBuffer::Grow(unsigned extra)
{
    uint64_t wanted = static_cast<uint64_t>(GetSize()) + extra;
    if (wanted > kMaxCapacity) {
        return false;
    }
    if (wanted > m_capacity) {
        return Reserve(static_cast<unsigned>(wanted)) != 0;
    }
    return true;
}

unsigned CByteBuffer::Append(const void* src, unsigned n)
{
    if (n == 0) {
        return 0;
    }
    if (!Grow(n)) {
        return 0;
    }
    // src must not point into this buffer: Grow may just have freed the old block.
    memcpy(m_end, src, n);
    m_end += n;
    return n;
}

unsigned CByteBuffer::Prepend(const void* src, unsigned n)
{
    if (n == 0) {
        return 0;
    }
    if (!Grow(n)) {
        return 0;
    }
    unsigned size = GetSize();
    memmove(m_data + n, m_data, size);
    memcpy(m_data, src, n);
    m_end += n;
    return n;
}

unsigned CByteBuffer::Read(void* dst, unsigned n)
{
    // A count above the capacity is refused outright, while one between size and capacity is cut
    // to the size.
    if (n > m_capacity) {
        return 0;
    }
    unsigned size = GetSize();
    if (n > size) {
        n = size;
    }
    if (n == 0) {
        return 0;
    }
    memcpy(dst, m_data, n);
    memmove(m_data, m_data + n, size - n);
    m_end -= n;
    return n;
}

unsigned CByteBuffer::Discard(unsigned n)
{
    if (n > m_capacity) {
        return 0;
    }
    unsigned size = GetSize();
    if (n > size) {
        n = size;
    }
    if (n == 0) {
        return 0;
    }
    memmove(m_data, m_data + n, size - n);
    m_end -= n;
    return n;
}
