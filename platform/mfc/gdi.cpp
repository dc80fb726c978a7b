// The handle maps of the drawing classes and their members that do more than
// one call.
//
// Each thread has one map for DCs and one for GDI objects, which holds the
// owning wrappers of every class and the temporary CGdiObjects, and a map of
// temporaries for each GDI class, so CPen::FromHandle makes a CPen and
// CGdiObject::FromHandle a plain CGdiObject. A class's FromHandle gives the
// owning wrapper when it is of that class, else its temporary.
//
// A thread's maps are freed when the thread ends (CThreadData); a wrapper
// destroyed later still deletes its handle but touches no map.
#include "mfc/gdi.h"

#include "mfc/handlemap.h"
#include "mfc/threaddata.h"

#include <atomic>
#include <type_traits>

namespace {

struct ThreadGdiMaps {
    CHandleMap<CDC, HDC> dcs;
    CHandleMap<CGdiObject, HGDIOBJ> objects;
    CHandleMap<CPen, HGDIOBJ> penTemps;
    CHandleMap<CBrush, HGDIOBJ> brushTemps;
    CHandleMap<CFont, HGDIOBJ> fontTemps;
    CHandleMap<CBitmap, HGDIOBJ> bitmapTemps;
    CHandleMap<CRgn, HGDIOBJ> rgnTemps;

    template <class T> CHandleMap<T, HGDIOBJ>& Temps()
    {
        if constexpr (std::is_same_v<T, CPen>) {
            return penTemps;
        } else if constexpr (std::is_same_v<T, CBrush>) {
            return brushTemps;
        } else if constexpr (std::is_same_v<T, CFont>) {
            return fontTemps;
        } else if constexpr (std::is_same_v<T, CBitmap>) {
            return bitmapTemps;
        } else if constexpr (std::is_same_v<T, CRgn>) {
            return rgnTemps;
        } else {
            static_assert(std::is_same_v<T, CGdiObject>);
            return objects;
        }
    }

    void DeleteTemps()
    {
        dcs.DeleteTemp();
        objects.DeleteTemp();
        penTemps.DeleteTemp();
        brushTemps.DeleteTemp();
        fontTemps.DeleteTemp();
        bitmapTemps.DeleteTemp();
        rgnTemps.DeleteTemp();
    }

    size_t TempCount() const
    {
        return dcs.TemporaryCount() + objects.TemporaryCount() + penTemps.TemporaryCount() +
               brushTemps.TemporaryCount() + fontTemps.TemporaryCount() + bitmapTemps.TemporaryCount() +
               rgnTemps.TemporaryCount();
    }
};

CThreadData<ThreadGdiMaps> g_maps;

// This thread's maps, made at first use; null once they have been freed.
ThreadGdiMaps* Maps()
{
    return g_maps.Get();
}

}  // namespace

namespace {

template <class T> T* GdiFromHandle(HGDIOBJ h)
{
    ThreadGdiMaps* maps = h ? Maps() : nullptr;
    if (!maps) {
        return nullptr;
    }
    if (T* owner = dynamic_cast<T*>(maps->objects.LookupPermanent(h))) {
        return owner;
    }
    T* temp = maps->Temps<T>().FromHandle(h);
    // A temporary whose handle was deleted through it takes the handle again
    // when the system has reused the value.
    temp->m_hObject = h;
    return temp;
}

}  // namespace

void AfxDeleteTempGdiObjects()
{
    if (ThreadGdiMaps* maps = Maps()) {
        maps->DeleteTemps();
    }
}

size_t AfxGetTempGdiObjectCount()
{
    ThreadGdiMaps* maps = Maps();
    return maps ? maps->TempCount() : 0;
}

// ---- GDI objects

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    return GdiFromHandle<CGdiObject>(h);
}

CPen* CPen::FromHandle(HPEN h)
{
    return GdiFromHandle<CPen>(h);
}

CBrush* CBrush::FromHandle(HBRUSH h)
{
    return GdiFromHandle<CBrush>(h);
}

CFont* CFont::FromHandle(HFONT h)
{
    return GdiFromHandle<CFont>(h);
}

CBitmap* CBitmap::FromHandle(HBITMAP h)
{
    return GdiFromHandle<CBitmap>(h);
}

CRgn* CRgn::FromHandle(HRGN h)
{
    return GdiFromHandle<CRgn>(h);
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    if (h == m_hObject) {
        return h != nullptr;
    }
    ThreadGdiMaps* maps = Maps();
    // A handle has one owner: a second one would delete it twice.
    if (h && maps && maps->objects.LookupPermanent(h)) {
        return FALSE;
    }
    DeleteObject();
    if (!h) {
        return FALSE;
    }
    m_hObject = h;
    if (maps) {
        maps->objects.SetPermanent(h, this);
    }
    return TRUE;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ h = ::GetStockObject(index);
    if (!h) {
        return FALSE;
    }
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    ThreadGdiMaps* maps = h ? Maps() : nullptr;
    if (maps && maps->objects.LookupPermanent(h) == this) {
        maps->objects.RemovePermanent(h);
    }
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) {
        return FALSE;
    }
    return ::DeleteObject(Detach());
}

// ---- device contexts

CDC* CDC::FromHandle(HDC h)
{
    ThreadGdiMaps* maps = h ? Maps() : nullptr;
    if (!maps) {
        return nullptr;
    }
    CDC* dc = maps->dcs.FromHandle(h);
    if (!maps->dcs.LookupPermanent(h)) {
        dc->m_hDC = h;  // see GdiFromHandle
    }
    return dc;
}

BOOL CDC::Attach(HDC h)
{
    if (h == m_hDC) {
        return h != nullptr;
    }
    DeleteDC();
    if (!h) {
        return FALSE;
    }
    m_hDC = h;
    // Two CDCs may hold one DC: GetDC gives a window of a class with its own
    // DC the same one as BeginPaint. The later one answers FromHandle.
    if (ThreadGdiMaps* maps = Maps()) {
        maps->dcs.SetPermanent(h, this);
    }
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = nullptr;
    ThreadGdiMaps* maps = h ? Maps() : nullptr;
    if (maps && maps->dcs.LookupPermanent(h) == this) {
        maps->dcs.RemovePermanent(h);
    }
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) {
        return FALSE;
    }
    return ::DeleteDC(Detach());
}

CPen* CDC::SelectObject(CPen* pen)
{
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // The opaque background of an empty text run fills the rectangle.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, width - 1, 1, topLeft);
    FillSolidRect(x, y, 1, height - 1, topLeft);
    FillSolidRect(x + width - 1, y, 1, height, bottomRight);
    FillSolidRect(x, y + height - 1, width, 1, bottomRight);
}

// ---- window DCs

CPaintDC::CPaintDC(HWND hwnd) : m_hWnd(hwnd)
{
    Attach(::BeginPaint(hwnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(HWND hwnd) : m_hWnd(hwnd)
{
    Attach(::GetDC(hwnd));
}

CClientDC::~CClientDC()
{
    if (HDC h = Detach()) {
        ::ReleaseDC(m_hWnd, h);
    }
}

CWindowDC::CWindowDC(HWND hwnd) : m_hWnd(hwnd)
{
    Attach(::GetWindowDC(hwnd));
}

CWindowDC::~CWindowDC()
{
    if (HDC h = Detach()) {
        ::ReleaseDC(m_hWnd, h);
    }
}
