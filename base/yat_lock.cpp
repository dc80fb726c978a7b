/*
 * Wraps the platform's lock and atomic counters behind one interface. Both lock forms are
 * recursive, so a thread may lock again while it holds the lock, but needs one Unlock for each
 * Lock.
 */
#include "yat_lock.h"

#ifdef _WIN32

CYatLock::CYatLock()
{
    InitializeCriticalSection(&m_cs);
}
CYatLock::~CYatLock()
{
    DeleteCriticalSection(&m_cs);
}
void CYatLock::Lock()
{
    EnterCriticalSection(&m_cs);
}
void CYatLock::Unlock()
{
    LeaveCriticalSection(&m_cs);
}

LONG YatInterlockedIncrement(volatile LONG* value)
{
    return InterlockedIncrement(value);
}
LONG YatInterlockedDecrement(volatile LONG* value)
{
    return InterlockedDecrement(value);
}

#else

CYatLock::CYatLock() = default;
CYatLock::~CYatLock() = default;
void CYatLock::Lock()
{
    m_mutex.lock();
}
void CYatLock::Unlock()
{
    m_mutex.unlock();
}

LONG YatInterlockedIncrement(volatile LONG* value)
{
    // Returns the new value, as the Windows call does, so callers see the same result on both
    // platforms.
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
LONG YatInterlockedDecrement(volatile LONG* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

#endif
