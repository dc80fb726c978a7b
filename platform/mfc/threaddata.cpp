#include "mfc/threaddata.h"

namespace {

// Every slot that has an index, pushed once; never shrinks.
std::atomic<CThreadSlot*> g_slots{nullptr};
// A slot's value once the thread's data has been freed.
char g_gone;

}  // namespace

DWORD CThreadSlot::Index()
{
    DWORD index = m_index.load(std::memory_order_acquire);
    if (index != TLS_OUT_OF_INDEXES) {
        return index;
    }
    DWORD fresh = ::TlsAlloc();
    if (fresh == TLS_OUT_OF_INDEXES) {
        return fresh;
    }
    if (!m_index.compare_exchange_strong(index, fresh, std::memory_order_acq_rel)) {
        ::TlsFree(fresh);  // another thread was first
        return index;
    }
    CThreadSlot* head = g_slots.load(std::memory_order_acquire);
    do {
        m_next = head;
    } while (!g_slots.compare_exchange_weak(head, this, std::memory_order_acq_rel));
    return fresh;
}

void* CThreadSlot::Get()
{
    DWORD index = Index();
    if (index == TLS_OUT_OF_INDEXES) {
        return nullptr;
    }
    DWORD lastError = ::GetLastError();
    void* value = ::TlsGetValue(index);
    if (!value) {
        value = m_make();
        ::TlsSetValue(index, value);
    }
    ::SetLastError(lastError);
    return value == &g_gone ? nullptr : value;
}

void CThreadSlot::FreeForThisThread()
{
    DWORD index = m_index.load(std::memory_order_acquire);
    if (index == TLS_OUT_OF_INDEXES) {
        return;
    }
    void* value = ::TlsGetValue(index);
    if (value && value != &g_gone) {
        ::TlsSetValue(index, &g_gone);
        m_destroy(value);
    }
}

void CThreadSlot::FreeAllForThisThread()
{
    for (CThreadSlot* s = g_slots.load(std::memory_order_acquire); s; s = s->m_next) {
        s->FreeForThisThread();
    }
}

namespace {

void NTAPI FreeThreadData(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_DETACH || reason == DLL_PROCESS_DETACH) {
        CThreadSlot::FreeAllForThisThread();
    }
}

}  // namespace

// Called by the loader for every thread that ends and at process end.
extern "C" {
__attribute__((used, section(".CRT$XLY"))) PIMAGE_TLS_CALLBACK yat_thread_data_callback = FreeThreadData;
}
