// The drawing classes of our MFC layer: GDI objects (CGdiObject, CPen,
// CBrush, CFont, CBitmap, CRgn) and device contexts (CDC, CPaintDC,
// CClientDC, CWindowDC). Windows only.
//
// Most members are one line over the API call of the same name. A wrapper
// that created or attached its handle owns it: the destructor deletes the
// object (DeleteObject, DeleteDC; the window DCs release or end their paint).
// Such a wrapper is the permanent object for its handle on its thread, so
// FromHandle and SelectObject give it back. For a foreign handle (a stock
// object, the DC of an owner-draw message, whatever was selected before)
// FromHandle makes a temporary wrapper that owns nothing; the thread's idle
// time frees them (AfxDeleteTempGdiObjects), so such a pointer is good for
// the rest of the message being handled. Wrappers are made, used and
// destroyed on one thread.
#pragma once

#include "mfc/cstring.h"
#include "mfc/types.h"
#include "mfc/winsys.h"

#include <cstddef>

template <class T, class H> class CHandleMap;
class CDC;
class CWnd;

// Frees this thread's temporary CDC and GDI object wrappers; their handles
// stay as they are.
void AfxDeleteTempGdiObjects();
// The number of temporary wrappers this thread holds (CDC and GDI objects).
size_t AfxGetTempGdiObjectCount();

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // The wrapper of h on this thread: the object that owns it, else a
    // temporary one (null for a null handle).
    static CGdiObject* FromHandle(HGDIOBJ h);

    // Takes ownership of h; a handle held before is deleted first. FALSE,
    // with nothing changed, when another wrapper of this thread owns h.
    BOOL Attach(HGDIOBJ h);
    // Gives the handle up without deleting it.
    HGDIOBJ Detach();
    BOOL DeleteObject();

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    int GetObject(int count, void* buffer) const { return ::GetObjectA(m_hObject, count, buffer); }
    // A stock object is shared: the wrapper holds it without owning it.
    BOOL CreateStockObject(int index);

    HGDIOBJ m_hObject = nullptr;

private:
    template <class T, class H> friend class CHandleMap;
    static void SetTemporaryHandle(CGdiObject* p, HGDIOBJ h) { p->m_hObject = h; }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN h);
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH h);
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT h);
    BOOL CreateFontIndirect(const LOGFONTA* logFont) { return Attach(::CreateFontIndirectA(logFont)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const char* faceName)
    {
        return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                    charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
    }
    int GetLogFont(LOGFONTA* logFont) const { return GetObject(sizeof(LOGFONTA), logFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP h);
    // A bitmap resource of the program.
    BOOL LoadBitmap(UINT resourceId)
    {
        return Attach(::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId)));
    }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    // Compatible with the device (a memory DC gives a monochrome bitmap until
    // a colour one is selected into it: pass the window's DC).
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN h);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight)
    {
        return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, ellipseWidth, ellipseHeight));
    }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

class CDC {
public:
    CDC() = default;
    // Deletes the DC it holds: a DC that is only borrowed is detached first.
    virtual ~CDC() { DeleteDC(); }
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The wrapper of h on this thread: the CDC that holds it, else a
    // temporary one (null for a null handle).
    static CDC* FromHandle(HDC h);

    // Takes hold of h; a DC held before is deleted first.
    BOOL Attach(HDC h);
    HDC Detach();
    BOOL DeleteDC();
    // A memory DC compatible with dc (null: the screen).
    BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL IsPrinting() const { return m_bPrinting; }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Each gives back the object selected before, wrapped in the same class
    // (the owning wrapper when there is one), or null when the call failed.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index);

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    CPoint SetWindowOrg(int x, int y)
    {
        POINT old{0, 0};
        ::SetWindowOrgEx(m_hDC, x, y, &old);
        return old;
    }
    CPoint SetWindowOrg(const POINT& pt) { return SetWindowOrg(pt.x, pt.y); }

    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, srcWidth, srcHeight,
                            rop);
    }

    void FillRect(LPCRECT rect, CBrush* brush)
    {
        ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr);
    }
    void FrameRect(LPCRECT rect, CBrush* brush)
    {
        ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr);
    }
    // Fills with one colour; the DC's background colour is left as it was.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    // A one-pixel frame: the top and left edges in topLeft, the right and
    // bottom edges (with the top-right and bottom-left corners) in bottomRight.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    // An icon at pt, with the state flags (DSS_DISABLED for the embossed look).
    BOOL DrawState(const POINT& pt, const SIZE& size, HICON icon, UINT flags, HBRUSH brush = nullptr)
    {
        return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, pt.x, pt.y, size.cx, size.cy,
                            flags | DST_ICON);
    }

    CPoint MoveTo(int x, int y)
    {
        POINT old{0, 0};
        ::MoveToEx(m_hDC, x, y, &old);
        return old;
    }
    CPoint MoveTo(const POINT& pt) { return MoveTo(pt.x, pt.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(const POINT& pt) { return LineTo(pt.x, pt.y); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }

    int DrawText(const char* text, int count, LPRECT rect, UINT format)
    {
        return ::DrawTextA(m_hDC, text, count, rect, format);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format)
    {
        return DrawText(text.GetString(), text.GetLength(), rect, format);
    }
    BOOL TextOut(int x, int y, const char* text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    CSize GetTextExtent(const char* text, int count) const
    {
        SIZE size{0, 0};
        ::GetTextExtentPoint32A(m_hDC, text, count, &size);
        return size;
    }
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

    HDC m_hDC = nullptr;

protected:
    // Set by a printing DC; ours never print.
    BOOL m_bPrinting = FALSE;

private:
    template <class T, class H> friend class CHandleMap;
    static void SetTemporaryHandle(CDC* p, HDC h) { p->m_hDC = h; }
};

inline BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

// The DC of a WM_PAINT: BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    explicit CPaintDC(HWND hwnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

// The client-area DC of a window (null: the screen), released on destruction.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    explicit CClientDC(HWND hwnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// The DC of a whole window, frame included (null: the screen), released on
// destruction.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    explicit CWindowDC(HWND hwnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
