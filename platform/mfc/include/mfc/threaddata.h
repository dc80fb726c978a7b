// CThreadData<T>: one T per thread, made at first use and freed when the
// thread ends (for the last thread, when the process ends, after the static
// objects). The data hangs off a Win32 TLS slot and is freed by the loader's
// TLS callback: not a thread_local object, because with MinGW's emulated TLS
// a thread_local's storage is freed before its destructor runs at thread
// end. Get() gives null once the thread's data is gone, so destructors that
// run later can tell. Windows only; declare instances at namespace scope
// (they are constant-initialised, so static constructors may use them).
#pragma once

#include "mfc/winsys.h"

#include <atomic>

class CThreadSlot {
public:
    constexpr CThreadSlot(void* (*make)(), void (*destroy)(void*)) : m_make(make), m_destroy(destroy) {}

    // This thread's data: made at first use, null once freed (or when no
    // slot could be had). The caller's last-error value is kept.
    void* Get();
    // Frees the data of the calling thread for every slot (the TLS callback).
    static void FreeAllForThisThread();

private:
    DWORD Index();
    void FreeForThisThread();

    void* (*m_make)();
    void (*m_destroy)(void*);
    std::atomic<DWORD> m_index{TLS_OUT_OF_INDEXES};
    CThreadSlot* m_next = nullptr;  // every slot in use, for the callback
};

template <class T> class CThreadData {
public:
    constexpr CThreadData() = default;
    T* Get() { return static_cast<T*>(m_slot.Get()); }

private:
    static void* Make() { return new T; }
    static void Destroy(void* p) { delete static_cast<T*>(p); }
    CThreadSlot m_slot{&Make, &Destroy};
};
