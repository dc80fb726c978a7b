// Collection classes of our MFC layer. Portable.
//   CMapStringToPtr  string keys to untyped pointers (the map does not own
//                    the pointed-to objects)
#pragma once

#include "mfc/cstring.h"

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
