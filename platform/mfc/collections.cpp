#include "mfc/collections.h"

#include <cstring>
#include <new>

CMapStringToPtr::CMapStringToPtr(int blockSize) : m_blockSize(blockSize > 0 ? blockSize : 10) {}

CMapStringToPtr::~CMapStringToPtr()
{
    RemoveAll();
}

unsigned CMapStringToPtr::HashKey(const char* key)
{
    unsigned hash = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key ? key : ""); *p; ++p) {
        hash = (hash << 5) + hash + *p;
    }
    return hash;
}

CMapStringToPtr::CAssoc* CMapStringToPtr::Find(const char* key, unsigned& bucket) const
{
    unsigned hash = HashKey(key);
    bucket = hash % m_hashSize;
    if (!m_table) {
        return nullptr;
    }
    for (CAssoc* a = m_table[bucket]; a; a = a->next) {
        if (a->hash == hash && a->key == (key ? key : "")) {
            return a;
        }
    }
    return nullptr;
}

CMapStringToPtr::CAssoc* CMapStringToPtr::NewAssoc()
{
    if (!m_free) {
        // One raw block of m_blockSize nodes, chained into the free list.
        size_t bytes = sizeof(CBlock) + sizeof(CAssoc) * static_cast<size_t>(m_blockSize);
        auto* block = static_cast<CBlock*>(::operator new(bytes));
        block->next = m_blocks;
        m_blocks = block;
        auto* nodes = reinterpret_cast<CAssoc*>(block + 1);
        for (int i = m_blockSize - 1; i >= 0; --i) {
            nodes[i].next = m_free;
            m_free = &nodes[i];
        }
    }
    CAssoc* raw = m_free;
    m_free = raw->next;
    CAssoc* a = new (raw) CAssoc{nullptr, 0, CString(), nullptr};
    ++m_count;
    return a;
}

void CMapStringToPtr::FreeAssoc(CAssoc* assoc)
{
    assoc->~CAssoc();
    assoc->next = m_free;
    m_free = assoc;
    --m_count;
}

bool CMapStringToPtr::Lookup(const char* key, void*& value) const
{
    unsigned bucket;
    CAssoc* a = Find(key, bucket);
    if (!a) {
        return false;
    }
    value = a->value;
    return true;
}

void*& CMapStringToPtr::operator[](const char* key)
{
    unsigned bucket;
    CAssoc* a = Find(key, bucket);
    if (a) {
        return a->value;
    }
    if (!m_table) {
        m_table = new CAssoc*[m_hashSize];
        memset(m_table, 0, sizeof(CAssoc*) * m_hashSize);
    }
    a = NewAssoc();
    a->hash = HashKey(key);
    a->key = key ? key : "";
    a->next = m_table[bucket];
    m_table[bucket] = a;
    return a->value;
}

void CMapStringToPtr::SetAt(const char* key, void* value)
{
    (*this)[key] = value;
}

bool CMapStringToPtr::RemoveKey(const char* key)
{
    if (!m_table) {
        return false;
    }
    unsigned bucket;
    if (!Find(key, bucket)) {
        return false;
    }
    for (CAssoc** link = &m_table[bucket]; *link; link = &(*link)->next) {
        if ((*link)->key == (key ? key : "")) {
            CAssoc* a = *link;
            *link = a->next;
            FreeAssoc(a);
            return true;
        }
    }
    return false;
}

void CMapStringToPtr::RemoveAll()
{
    if (m_table) {
        for (unsigned i = 0; i < m_hashSize; ++i) {
            for (CAssoc* a = m_table[i]; a; a = a->next) {
                a->~CAssoc();
            }
        }
        delete[] m_table;
        m_table = nullptr;
    }
    while (m_blocks) {
        CBlock* next = m_blocks->next;
        ::operator delete(m_blocks);
        m_blocks = next;
    }
    m_free = nullptr;
    m_count = 0;
}

POSITION CMapStringToPtr::GetStartPosition() const
{
    return m_count == 0 ? nullptr : BEFORE_START_POSITION;
}

void CMapStringToPtr::GetNextAssoc(POSITION& pos, CString& key, void*& value) const
{
    CAssoc* a = reinterpret_cast<CAssoc*>(pos);
    unsigned bucket = 0;
    if (pos == BEFORE_START_POSITION) {
        a = nullptr;
        for (bucket = 0; bucket < m_hashSize && !a; ++bucket) {
            a = m_table[bucket];
        }
    }
    if (!a) {
        pos = nullptr;
        return;
    }
    key = a->key;
    value = a->value;
    CAssoc* next = a->next;
    if (!next) {
        for (bucket = a->hash % m_hashSize + 1; bucket < m_hashSize && !next; ++bucket) {
            next = m_table[bucket];
        }
    }
    pos = reinterpret_cast<POSITION>(next);
}
