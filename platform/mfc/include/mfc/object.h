// CObject and CRuntimeClass: class records that carry a class's name, its
// base class and, for classes declared DYNCREATE, a way to create an object
// of it by its record or by its name. Portable.
#pragma once

#include "mfc/wintypes.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();  // null unless DYNCREATE
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when it cannot be created by class.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // The DYNCREATE class of that name, or null.
    static const CRuntimeClass* FromName(const char* name);
};

// Adds a DYNCREATE class to the table that FromName searches.
struct CRuntimeClassRegistrar {
    explicit CRuntimeClassRegistrar(const CRuntimeClass* c);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* c) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNAMIC(name)                                                                                          \
public:                                                                                                                \
    static const CRuntimeClass class##name;                                                                            \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name)                                                                                        \
    DECLARE_DYNAMIC(name)                                                                                              \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(name, base)                                                                                  \
    const CRuntimeClass name::class##name = {#name, static_cast<int>(sizeof(name)), nullptr, RUNTIME_CLASS(base)};     \
    const CRuntimeClass* name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return &name::class##name;                                                                                     \
    }

#define IMPLEMENT_DYNCREATE(name, base)                                                                                \
    CObject* name::CreateObject()                                                                                      \
    {                                                                                                                  \
        return new name;                                                                                               \
    }                                                                                                                  \
    const CRuntimeClass name::class##name = {#name, static_cast<int>(sizeof(name)), &name::CreateObject,               \
                                             RUNTIME_CLASS(base)};                                                     \
    static const CRuntimeClassRegistrar yat_register_##name(RUNTIME_CLASS(name));                                      \
    const CRuntimeClass* name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return &name::class##name;                                                                                     \
    }
