// The library's lock and its scoped guard: a critical section on Windows,
// a mutex elsewhere.
#pragma once

#include "yat_types.h"

#ifndef _WIN32
#include <mutex>
#endif

class CYatLock {
public:
    CYatLock();
    ~CYatLock();
    CYatLock(const CYatLock&) = delete;
    CYatLock& operator=(const CYatLock&) = delete;
    void Lock();
    void Unlock();

private:
#ifdef _WIN32
    CRITICAL_SECTION m_cs;
#else
    std::recursive_mutex m_mutex;
#endif
};

class CYatLockGuard {
public:
    explicit CYatLockGuard(CYatLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CYatLockGuard() { m_lock.Unlock(); }
    CYatLockGuard(const CYatLockGuard&) = delete;
    CYatLockGuard& operator=(const CYatLockGuard&) = delete;

private:
    CYatLock& m_lock;
};

// Interlocked 32-bit counters used for serials and in-flight counts.
LONG YatInterlockedIncrement(volatile LONG* value);
LONG YatInterlockedDecrement(volatile LONG* value);
