// Collection classes of our MFC layer. Portable.
//   CMapStringToPtr  string keys to untyped pointers (the map does not own
//                    the pointed-to objects)
//   CPtrList         doubly linked list of untyped pointers
//   CArray           growable array of TYPE; CPtrArray and CDWordArray are
//                    its pointer and DWORD forms
// None of them owns what its pointers point to. A bad index or position
// never touches memory outside the collection: reads give a zero element,
// writes and removals are ignored (see each class).
#pragma once

#include "mfc/cstring.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "mfc/winsys.h"
#else
#include <cstdint>
typedef uint32_t DWORD;
#endif

struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

class CMapStringToPtr {
public:
    // Nodes are allocated blockSize at a time.
    explicit CMapStringToPtr(int blockSize = 10);
    ~CMapStringToPtr();
    CMapStringToPtr(const CMapStringToPtr&) = delete;
    CMapStringToPtr& operator=(const CMapStringToPtr&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    bool Lookup(const char* key, void*& value) const;
    void SetAt(const char* key, void* value);
    void*& operator[](const char* key);
    bool RemoveKey(const char* key);
    void RemoveAll();

    // Iteration: the order of the hash table, stable while the map is not changed.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& pos, CString& key, void*& value) const;

private:
    struct CAssoc {
        CAssoc* next;
        unsigned hash;
        CString key;
        void* value;
    };
    struct CBlock {
        CBlock* next;
    };

    static unsigned HashKey(const char* key);
    CAssoc* Find(const char* key, unsigned& bucket) const;
    CAssoc* NewAssoc();
    void FreeAssoc(CAssoc* assoc);

    CAssoc** m_table = nullptr;
    unsigned m_hashSize = 17;
    int m_count = 0;
    CAssoc* m_free = nullptr;
    CBlock* m_blocks = nullptr;
    int m_blockSize;
};

// A list of untyped pointers. A POSITION names one element; it stays valid
// until that element is removed. Nodes are allocated blockSize at a time and
// reused; the blocks are freed with the list, so a position of a removed
// element is recognised and refused until a later add reuses its node
// (GetNext and GetPrev end the walk, GetAt gives a null pointer, SetAt,
// RemoveAt and the inserts do nothing).
class CPtrList {
public:
    explicit CPtrList(int blockSize = 10);
    ~CPtrList() = default;
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Head and tail of an empty list: a null pointer (writes to it are lost).
    void*& GetHead();
    void* GetHead() const;
    void*& GetTail();
    void* GetTail() const;
    // Removes and returns the element; null when the list is empty.
    void* RemoveHead();
    void* RemoveTail();

    POSITION AddHead(void* value);
    POSITION AddTail(void* value);
    // A new element before or after pos; a bad pos adds nothing (null).
    POSITION InsertBefore(POSITION pos, void* value);
    POSITION InsertAfter(POSITION pos, void* value);
    void RemoveAll();

    // Iteration: pos starts at GetHeadPosition (or GetTailPosition) and
    // becomes null after the last element; GetNext returns the element pos
    // named and moves pos on.
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    void*& GetNext(POSITION& pos);
    void* GetNext(POSITION& pos) const;
    void*& GetPrev(POSITION& pos);
    void* GetPrev(POSITION& pos) const;

    void*& GetAt(POSITION pos);
    void* GetAt(POSITION pos) const;
    void SetAt(POSITION pos, void* value);
    void RemoveAt(POSITION pos);

    // The first element equal to value after startAfter (null: from the head).
    POSITION Find(void* value, POSITION startAfter = nullptr) const;
    // The element at a zero-based index; null outside 0..count-1.
    POSITION FindIndex(int index) const;

private:
    struct CNode {
        CNode* next;
        CNode* prev;
        const CPtrList* owner;  // null while the node is free
        void* data;
    };

    CNode* Live(POSITION pos) const;
    // The node pos names (null when it names none); pos moves to its neighbour.
    CNode* Step(POSITION& pos, bool forward) const;
    CNode* NewNode(CNode* prev, CNode* next, void* value);
    void FreeNode(CNode* node);
    void*& None() const;

    CNode* m_head = nullptr;
    CNode* m_tail = nullptr;
    CNode* m_free = nullptr;
    int m_count = 0;
    int m_blockSize;
    std::vector<std::unique_ptr<CNode[]>> m_blocks;
    mutable void* m_none = nullptr;  // what a bad position or an empty list reads and writes
};

// A growable array. Indexes are zero-based ints. Out of range (below 0 or at
// the size and beyond): GetAt and the const operator[] give TYPE(), SetAt
// does nothing, ElementAt and operator[] give a scratch element that is reset
// to TYPE() on each such access and is not part of the array. InsertAt past
// the end grows the array first (new elements are TYPE()); SetAtGrow grows it
// to hold the index. A size above the limit (INT_MAX elements, or what
// memory can address) is refused.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray {
    // std::vector<bool> hands out no references to its elements.
    static_assert(!std::is_same_v<TYPE, bool>, "use CArray<BOOL, BOOL>");

public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return static_cast<int>(m_data.size()); }
    bool IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // New elements are TYPE(); growBy is the minimum number of elements
    // reserved when the array has to grow (-1 or 0: the array chooses).
    // False when the size is refused (the array then stays as it was).
    bool SetSize(int newSize, int growBy = -1)
    {
        if (growBy > 0) {
            m_growBy = growBy;
        }
        return Resize(newSize);
    }
    void RemoveAll() { m_data.clear(); }
    void FreeExtra() { m_data.shrink_to_fit(); }

    TYPE GetAt(int index) const { return InRange(index) ? m_data[static_cast<size_t>(index)] : TYPE(); }
    void SetAt(int index, ARG_TYPE value)
    {
        if (InRange(index)) {
            m_data[static_cast<size_t>(index)] = value;
        }
    }
    TYPE& ElementAt(int index) { return InRange(index) ? m_data[static_cast<size_t>(index)] : Scratch(); }
    const TYPE& ElementAt(int index) const { return InRange(index) ? m_data[static_cast<size_t>(index)] : Scratch(); }
    TYPE& operator[](int index) { return ElementAt(index); }
    const TYPE& operator[](int index) const { return ElementAt(index); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    // Index of the new element; -1 when the array is full.
    int Add(ARG_TYPE value)
    {
        TYPE copy(value);  // value may be an element of this array
        if (!Reserve(GetSize() + 1LL)) {
            return -1;
        }
        m_data.push_back(std::move(copy));
        return GetSize() - 1;
    }
    void SetAtGrow(int index, ARG_TYPE value)
    {
        if (index < 0) {
            return;
        }
        TYPE copy(value);
        if (index >= GetSize() && !Resize(index + 1LL)) {
            return;
        }
        m_data[static_cast<size_t>(index)] = std::move(copy);
    }
    // count copies of value at index; the elements from index on move up.
    // False (and no change) for a negative index or count, or a size refused.
    bool InsertAt(int index, ARG_TYPE value, int count = 1)
    {
        if (index < 0 || count < 0) {
            return false;
        }
        TYPE copy(value);
        long long end = static_cast<long long>(index > GetSize() ? index : GetSize()) + count;
        if (!Reserve(end)) {
            return false;
        }
        if (index > GetSize()) {
            m_data.resize(static_cast<size_t>(index));
        }
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), copy);
        return true;
    }
    // Removes the elements from index on, at most count of them (those that
    // exist); nothing for an index outside the array or a count below 1.
    void RemoveAt(int index, int count = 1)
    {
        if (!InRange(index) || count < 1) {
            return;
        }
        size_t first = static_cast<size_t>(index);
        size_t last = first + std::min(static_cast<size_t>(count), m_data.size() - first);
        m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(first),
                     m_data.begin() + static_cast<std::ptrdiff_t>(last));
    }
    // Appends a copy of src's elements; returns the index of the first
    // (-1, and no change, when the size is refused).
    int Append(const CArray& src)
    {
        int first = GetSize();
        if (!Reserve(static_cast<long long>(first) + src.GetSize())) {
            return -1;
        }
        if (&src == this) {
            m_data.insert(m_data.end(), m_data.begin(), m_data.begin() + first);
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return first;
    }
    void Copy(const CArray& src)
    {
        if (&src != this) {
            m_data = src.m_data;
        }
    }

private:
    bool InRange(int index) const { return index >= 0 && static_cast<size_t>(index) < m_data.size(); }
    TYPE& Scratch() const
    {
        m_scratch = TYPE();
        return m_scratch;
    }
    bool Resize(long long size)
    {
        if (!Reserve(size)) {
            return false;
        }
        m_data.resize(static_cast<size_t>(size));
        return true;
    }
    // Makes room for size elements, growing by at least m_growBy.
    bool Reserve(long long size)
    {
        if (size < 0 || size > INT_MAX || static_cast<unsigned long long>(size) > m_data.max_size()) {
            return false;
        }
        size_t wanted = static_cast<size_t>(size);
        if (wanted <= m_data.capacity()) {
            return true;
        }
        size_t grown = m_data.capacity() + static_cast<size_t>(m_growBy);
        size_t twice = m_data.capacity() * 2;
        size_t target = std::max({wanted, grown, twice});
        target = std::min<size_t>(target, std::min<size_t>(INT_MAX, m_data.max_size()));
        // Out of memory is a refused size, not an exception for the caller.
        try {
            m_data.reserve(target);
        } catch (const std::bad_alloc&) {
            try {
                m_data.reserve(wanted);
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        return true;
    }

    std::vector<TYPE> m_data;
    mutable TYPE m_scratch{};
    int m_growBy = 4;
};

class CPtrArray : public CArray<void*, void*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
