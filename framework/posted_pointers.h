// Local messages that carry a pointer are taken only from the own process:
// the sender registers the pointer with the message when it posts (or for
// the time of a send), and the receiver takes it back before it uses it; an
// unregistered pointer is ignored. Thread-safe: posts cross threads.
#pragma once

#include "yat_lock.h"
#include "yat_types.h"

#include <cstddef>
#include <set>
#include <utility>

class CPostedPointers {
public:
    // Remembers pointer for message; FALSE for a null pointer.
    BOOL Register(UINT message, const void* pointer);
    // TRUE once for a registered pair, which is forgotten; FALSE otherwise.
    BOOL Take(UINT message, const void* pointer);
    // TRUE while the pair is registered (a receiver of a send checks this).
    BOOL IsRegistered(UINT message, const void* pointer);
    // Forgets a pair whose post failed.
    void Forget(UINT message, const void* pointer);
    size_t GetCount();

private:
    CYatLock m_lock;
    std::multiset<std::pair<UINT, const void*>> m_pointers;
};

// The process's one registry.
CPostedPointers& PostedPointers();

// Registers a pointer for the time of a send.
class CSentPointerScope {
public:
    CSentPointerScope(UINT message, const void* pointer) : m_message(message), m_pointer(pointer)
    {
        PostedPointers().Register(message, pointer);
    }
    ~CSentPointerScope() { PostedPointers().Forget(m_message, m_pointer); }
    CSentPointerScope(const CSentPointerScope&) = delete;
    CSentPointerScope& operator=(const CSentPointerScope&) = delete;

private:
    UINT m_message;
    const void* m_pointer;
};

// A heap copy of a text to post (WM_COMM_SHOWTEXT): its length plus 2
// bytes, zero-filled after the text; the receiver frees it with delete[].
char* NewPostedText(const char* text);
