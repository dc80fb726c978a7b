/*
 * Holds a hash map from strings to pointers and a doubly linked list of pointers, both built on
 * nodes taken from blocks. A removed node goes to a free list for the next insertion, and its
 * block is kept. The map finds a key by hashing it to a bucket and walking that bucket's chain.
 * The list hands out node addresses as positions and checks each one's owner before using it.
 * Neither container owns what its pointers point to.
 */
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
        // Multiplies by 33 and adds the byte, wrapping on overflow: "ab" gives 97, then 97 * 33 +
        // 98 = 3299. Bytes are taken as unsigned, so characters above 127 hash the same whatever
        // the sign of char.
        hash = (hash << 5) + hash + *p;
    }
    return hash;
}

CMapStringToPtr::CAssoc* CMapStringToPtr::Find(const char* key, unsigned& bucket) const
{
    unsigned hash = HashKey(key);
    // Set before the table check, because operator[] uses the bucket after a failed search, even
    // when it has yet to create the table.
    bucket = hash % m_hashSize;
    if (!m_table) {
        return nullptr;
    }
    for (CAssoc* a = m_table[bucket]; a; a = a->next) {
        // The stored hash is compared first, which spares most string comparisons. A null key is
        // the same as an empty one.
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
        // Runs backwards so that the nodes are handed out in address order: with 10 nodes,
        // nodes[9] is chained first and nodes[0] ends up at the head.
        for (int i = m_blockSize - 1; i >= 0; --i) {
            nodes[i].next = m_free;
            m_free = &nodes[i];
        }
    }
    CAssoc* raw = m_free;
    m_free = raw->next;
    // The memory is raw apart from its next link, so the node is constructed in place. The link
    // was read above because construction overwrites it.
    CAssoc* a = new (raw) CAssoc{nullptr, 0, CString(), nullptr};
    ++m_count;
    return a;
}

void CMapStringToPtr::FreeAssoc(CAssoc* assoc)
{
    // Frees the key's string; the memory stays in its block, and next is written afterwards to
    // chain it.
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
    // The table is made on the first insertion, so an empty map costs no bucket array.
    if (!m_table) {
        m_table = new CAssoc*[m_hashSize];
        memset(m_table, 0, sizeof(CAssoc*) * m_hashSize);
    }
    a = NewAssoc();
    a->hash = HashKey(key);
    a->key = key ? key : "";
    a->next = m_table[bucket];
    m_table[bucket] = a;
    // A new key starts with a null value. Nodes never move, so the reference holds until the key
    // is removed or the map is emptied.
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
    // Walks the links and not the nodes, so that the first node of a chain is unlinked in the same
    // way as a later one.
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
        // Only nodes in the chains hold a live key; free nodes were destroyed by FreeAssoc and
        // must not be destroyed again.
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
    // The marker is not a node; GetNextAssoc turns it into the first node it finds. An empty map
    // gives null, which keeps GetNextAssoc from searching a table that may not exist.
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
    // A null position leaves key and value as they were.
    if (!a) {
        pos = nullptr;
        return;
    }
    key = a->key;
    value = a->value;
    // The following node is found before returning, so the caller may remove the key just
    // returned, but not the one pos now refers to.
    CAssoc* next = a->next;
    if (!next) {
        // Goes on in the bucket after this node's own: hash 35 with 17 buckets is bucket 1, so the
        // search starts at 2.
        for (bucket = a->hash % m_hashSize + 1; bucket < m_hashSize && !next; ++bucket) {
            next = m_table[bucket];
        }
    }
    pos = reinterpret_cast<POSITION>(next);
}

CPtrList::CPtrList(int blockSize) : m_blockSize(blockSize > 0 ? blockSize : 10) {}

void*& CPtrList::None() const
{
    // Cleared on each call, so a value written through an earlier reference is not read back
    // later.
    m_none = nullptr;
    return m_none;
}

CPtrList::CNode* CPtrList::Live(POSITION pos) const
{
    if (!pos || pos == BEFORE_START_POSITION) {
        return nullptr;
    }
    CNode* node = reinterpret_cast<CNode*>(pos);
    // A freed node has no owner and a foreign one has another, so both are refused. A node that
    // has been reused passes again, and its old position then means the new element.
    return node->owner == this ? node : nullptr;
}

CPtrList::CNode* CPtrList::NewNode(CNode* prev, CNode* next, void* value)
{
    if (!m_free) {
        auto block = std::make_unique<CNode[]>(static_cast<size_t>(m_blockSize));
        for (int i = m_blockSize - 1; i >= 0; --i) {
            block[i] = CNode{m_free, nullptr, nullptr, nullptr};
            m_free = &block[i];
        }
        m_blocks.push_back(std::move(block));
    }
    CNode* node = m_free;
    m_free = node->next;
    *node = CNode{next, prev, this, value};
    // A missing neighbour means an end of the list, so head or tail is moved instead.
    if (prev) {
        prev->next = node;
    } else {
        m_head = node;
    }
    if (next) {
        next->prev = node;
    } else {
        m_tail = node;
    }
    ++m_count;
    return node;
}

void CPtrList::FreeNode(CNode* node)
{
    // The neighbours are joined first, since resetting the node below wipes its links along with
    // its owner.
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        m_head = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        m_tail = node->prev;
    }
    *node = CNode{m_free, nullptr, nullptr, nullptr};
    m_free = node;
    --m_count;
}

void*& CPtrList::GetHead()
{
    return m_head ? m_head->data : None();
}

void* CPtrList::GetHead() const
{
    return m_head ? m_head->data : nullptr;
}

void*& CPtrList::GetTail()
{
    return m_tail ? m_tail->data : None();
}

void* CPtrList::GetTail() const
{
    return m_tail ? m_tail->data : nullptr;
}

void* CPtrList::RemoveHead()
{
    if (!m_head) {
        return nullptr;
    }
    // Read before FreeNode clears it. A null result can mean an empty list or a stored null.
    void* value = m_head->data;
    FreeNode(m_head);
    return value;
}

void* CPtrList::RemoveTail()
{
    if (!m_tail) {
        return nullptr;
    }
    void* value = m_tail->data;
    FreeNode(m_tail);
    return value;
}

POSITION CPtrList::AddHead(void* value)
{
    return reinterpret_cast<POSITION>(NewNode(nullptr, m_head, value));
}

POSITION CPtrList::AddTail(void* value)
{
    return reinterpret_cast<POSITION>(NewNode(m_tail, nullptr, value));
}

POSITION CPtrList::InsertBefore(POSITION pos, void* value)
{
    CNode* node = Live(pos);
    return node ? reinterpret_cast<POSITION>(NewNode(node->prev, node, value)) : nullptr;
}

POSITION CPtrList::InsertAfter(POSITION pos, void* value)
{
    CNode* node = Live(pos);
    return node ? reinterpret_cast<POSITION>(NewNode(node, node->next, value)) : nullptr;
}

void CPtrList::RemoveAll()
{
    // Returns every node to the free list; the blocks are kept for later insertions.
    while (m_head) {
        FreeNode(m_head);
    }
}

POSITION CPtrList::GetHeadPosition() const
{
    return reinterpret_cast<POSITION>(m_head);
}

POSITION CPtrList::GetTailPosition() const
{
    return reinterpret_cast<POSITION>(m_tail);
}

CPtrList::CNode* CPtrList::Step(POSITION& pos, bool forward) const
{
    CNode* node = Live(pos);
    // pos moves on before the element is returned, so the caller may remove that element. A
    // refused position becomes null, which ends the caller's loop.
    pos = node ? reinterpret_cast<POSITION>(forward ? node->next : node->prev) : nullptr;
    return node;
}

void*& CPtrList::GetNext(POSITION& pos)
{
    CNode* node = Step(pos, true);
    return node ? node->data : None();
}

void* CPtrList::GetNext(POSITION& pos) const
{
    CNode* node = Step(pos, true);
    return node ? node->data : nullptr;
}

void*& CPtrList::GetPrev(POSITION& pos)
{
    CNode* node = Step(pos, false);
    return node ? node->data : None();
}

void* CPtrList::GetPrev(POSITION& pos) const
{
    CNode* node = Step(pos, false);
    return node ? node->data : nullptr;
}

void*& CPtrList::GetAt(POSITION pos)
{
    CNode* node = Live(pos);
    return node ? node->data : None();
}

void* CPtrList::GetAt(POSITION pos) const
{
    CNode* node = Live(pos);
    return node ? node->data : nullptr;
}

void CPtrList::SetAt(POSITION pos, void* value)
{
    if (CNode* node = Live(pos)) {
        node->data = value;
    }
}

void CPtrList::RemoveAt(POSITION pos)
{
    if (CNode* node = Live(pos)) {
        FreeNode(node);
    }
}

POSITION CPtrList::Find(void* value, POSITION startAfter) const
{
    CNode* node = m_head;
    if (startAfter) {
        CNode* after = Live(startAfter);
        // A refused position finds nothing; the search does not fall back to the head.
        node = after ? after->next : nullptr;
    }
    for (; node; node = node->next) {
        if (node->data == value) {
            return reinterpret_cast<POSITION>(node);
        }
    }
    return nullptr;
}

POSITION CPtrList::FindIndex(int index) const
{
    if (index < 0 || index >= m_count) {
        return nullptr;
    }
    CNode* node = m_head;
    // Walks from the head, so the cost grows with the index: index 2 takes two steps.
    while (index-- > 0) {
        node = node->next;
    }
    return reinterpret_cast<POSITION>(node);
}
