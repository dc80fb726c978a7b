// CHandleMap: the per-thread map from a Windows handle to the C++ object that
// wraps it. Permanent entries belong to objects that attached the handle
// themselves (a window created by us, a pen we made); FromHandle on a foreign
// handle makes a temporary wrapper that owns nothing and lives until the
// thread's next idle time (DeleteTemp), so callers may use the pointer for the
// rest of the message they handle. Windows only: every thread has its own map.
#pragma once

#include <unordered_map>

template <class T, class H> class CHandleMap {
public:
    // The object wrapping h: the permanent one, else the temporary one made
    // for it (nullptr for a null handle).
    T* FromHandle(H h)
    {
        if (!h) {
            return nullptr;
        }
        if (T* p = LookupPermanent(h)) {
            return p;
        }
        auto it = m_temporary.find(h);
        if (it != m_temporary.end()) {
            return it->second;
        }
        T* p = new T;
        T::SetTemporaryHandle(p, h);
        m_temporary.emplace(h, p);
        return p;
    }

    T* LookupPermanent(H h) const
    {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }

    T* LookupTemporary(H h) const
    {
        auto it = m_temporary.find(h);
        return it == m_temporary.end() ? nullptr : it->second;
    }

    void SetPermanent(H h, T* p) { m_permanent[h] = p; }
    void RemovePermanent(H h) { m_permanent.erase(h); }
    void RemoveHandle(H h)
    {
        m_permanent.erase(h);
        auto it = m_temporary.find(h);
        if (it != m_temporary.end()) {
            T* p = it->second;
            m_temporary.erase(it);
            T::SetTemporaryHandle(p, H());
            delete p;
        }
    }

    // Frees the temporary wrappers; their handles stay as they are.
    void DeleteTemp()
    {
        auto temps = std::move(m_temporary);
        m_temporary.clear();
        for (auto& [h, p] : temps) {
            T::SetTemporaryHandle(p, H());
            delete p;
        }
    }

    size_t PermanentCount() const { return m_permanent.size(); }
    size_t TemporaryCount() const { return m_temporary.size(); }

    ~CHandleMap() { DeleteTemp(); }

private:
    std::unordered_map<H, T*> m_permanent;
    std::unordered_map<H, T*> m_temporary;
};
