/*
 * Keeps message and pointer pairs in one locked multiset, where each successful Take uses up one
 * registration, so a pointer is accepted as often as it was registered.
 */
#include "posted_pointers.h"

#include <cstring>

BOOL CPostedPointers::Register(UINT message, const void* pointer)
{
    if (!pointer) {
        return FALSE;
    }
    CYatLockGuard guard(m_lock);
    m_pointers.insert({message, pointer});
    return TRUE;
}

BOOL CPostedPointers::Take(UINT message, const void* pointer)
{
    CYatLockGuard guard(m_lock);
    auto it = m_pointers.find({message, pointer});
    if (it == m_pointers.end()) {
        return FALSE;
    }
    // Erasing by iterator removes a single registration; erasing by value would also drop equal
    // pairs whose messages are still waiting.
    m_pointers.erase(it);
    return TRUE;
}

BOOL CPostedPointers::IsRegistered(UINT message, const void* pointer)
{
    CYatLockGuard guard(m_lock);
    return m_pointers.find({message, pointer}) != m_pointers.end();
}

void CPostedPointers::Forget(UINT message, const void* pointer)
{
    Take(message, pointer);
}

size_t CPostedPointers::GetCount()
{
    CYatLockGuard guard(m_lock);
    return m_pointers.size();
}

CPostedPointers& PostedPointers()
{
    static CPostedPointers registry;
    return registry;
}

char* NewPostedText(const char* text)
{
    size_t length = text ? strlen(text) : 0;
    // A null text is treated as empty and still yields a buffer of two zero bytes.
    char* copy = new char[length + 2];
    memset(copy, 0, length + 2);
    if (length) {
        memcpy(copy, text, length);
    }
    return copy;
}
