/*
 * Run-time class information: static descriptors linked by base pointers answer IsKindOf and
 * create objects, and a registry filled by registrar constructors lets FromName find a class by
 * its name.
 */
#include "mfc/object.h"

#include <cstring>
#include <vector>

namespace {

// Filled by static constructors before main; read afterwards.
std::vector<const CRuntimeClass*>& Registry()
{
    // A function-local static is built at the first call, so a registrar that runs early in the
    // static constructors still finds a ready vector.
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* c) const
{
    return GetRuntimeClass()->IsDerivedFrom(c);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (!base) {
        return FALSE;
    }
    // The walk starts at this class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base) {
            return TRUE;
        }
    }
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    if (!name) {
        return nullptr;
    }
    for (const CRuntimeClass* c : Registry()) {
        if (strcmp(c->m_lpszClassName, name) == 0) {
            return c;
        }
    }
    return nullptr;
}

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* c)
{
    Registry().push_back(c);
}
