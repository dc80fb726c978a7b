// Message maps: each class that handles messages has a static table of rows
// {message, notification code, first id, last id, signature kind, handler},
// chained to its base class's table. A row's macro names the handler's exact
// signature, so a handler that does not fit its entry does not compile.
// Lookup, cracking of the numeric signatures and command routing are
// portable; signatures with window, DC or point arguments are cracked by the
// window layer (mfc/wnd.h).
#pragma once

#include "mfc/object.h"

#include <type_traits>

class CCmdTarget;
class CWnd;
class CDC;
class CPoint;
#ifndef _WIN32
struct NMHDR;
struct CREATESTRUCTA;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;
struct WINDOWPOS;
struct MINMAXINFO;
struct COPYDATASTRUCT;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
#endif

typedef void (CCmdTarget::*AFX_PMSG)();

// Signature kinds: the letters name the result and the arguments
// (v void, b BOOL, l LRESULT, i int, u UINT, w WPARAM/UINT, p CPoint,
// W CWnd*, D CDC*, h HBRUSH).
enum AfxSig : int {
    AfxSig_end = 0,
    AfxSig_lwl,     // LRESULT (WPARAM, LPARAM)
    AfxSig_vwl,     // void (WPARAM, LPARAM)
    AfxSig_vv,      // void ()
    AfxSig_bv,      // BOOL ()
    AfxSig_vu,      // void (UINT id)
    AfxSig_vNMHDR,  // void (NMHDR*, LRESULT*)
    AfxSig_bNMHDR,  // BOOL (NMHDR*, LRESULT*)
    AfxSig_iCS,     // int (CREATESTRUCTA*)
    AfxSig_vwii,    // void (UINT, int, int)
    AfxSig_vT,      // void (UINT_PTR)
    AfxSig_vwww,    // void (UINT, UINT, UINT)
    AfxSig_vb,      // void (BOOL)
    AfxSig_vbw,     // void (BOOL, UINT)
    AfxSig_uv,      // UINT ()
    AfxSig_vDIS,    // void (int, DRAWITEMSTRUCT*)
    AfxSig_vMIS,    // void (int, MEASUREITEMSTRUCT*)
    AfxSig_vPOS,    // void (WINDOWPOS*)
    AfxSig_vMMI,    // void (MINMAXINFO*)
    // Cracked by the window layer:
    AfxSig_bD,     // BOOL (CDC*)
    AfxSig_vwp,    // void (UINT, CPoint)
    AfxSig_lp,     // LRESULT (CPoint)
    AfxSig_vWp,    // void (CWnd*, CPoint)
    AfxSig_vW,     // void (CWnd*)
    AfxSig_bWww,   // BOOL (CWnd*, UINT, UINT)
    AfxSig_hDWu,   // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_hDu,    // HBRUSH (CDC*, UINT)
    AfxSig_bWCDS,  // BOOL (CWnd*, COPYDATASTRUCT*)
    AfxSig_vwWb,   // void (UINT, CWnd*, BOOL)
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;    // notification code, for WM_COMMAND and WM_NOTIFY rows
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of a range; nID for a single id
    int nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Keys of the reflected rows: a notification that a parent reflects to its
// child is looked up in the child's map as this base plus the message.
// These values are never sent as messages.
constexpr UINT YAT_WM_REFLECT_BASE = 0xBC00;
// WM_CTLCOLOR: one key for the seven WM_CTLCOLOR* messages.
constexpr UINT YAT_WM_CTLCOLOR = 0x0019;
constexpr UINT YAT_WM_COMMAND = 0x0111;
constexpr UINT YAT_WM_NOTIFY = 0x004E;

// The row of map (or of its bases) for message, code and id; null if none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

// Calls the row's handler when its signature is one of the numeric kinds.
// FALSE when the kind needs the window layer's cracker.
BOOL AfxDispatchNumeric(CCmdTarget* target, const AFX_MSGMAP_ENTRY* entry, UINT id, WPARAM wParam, LPARAM lParam,
                        LRESULT* result);

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command (WM_COMMAND with code nCode of id nID) or, when
    // notify is set, a WM_NOTIFY to this object's map. TRUE when a handler
    // took it; *result receives a handler's result.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, NMHDR* notify, LRESULT* result);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The row keeps the handler as an untyped member pointer; it is converted back
// to exactly the type it was made from before the call (a round trip the
// language allows), so the warning about the cast does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
// A handler's pointer converted to the row's untyped one. The explicit
// template arguments are the entry's signature: a handler of another
// signature does not convert and the map does not compile.
template <class T, class R, class... A> AFX_PMSG AfxMsgPtr(std::type_identity_t<R (T::*)(A...)> pfn)
{
    return reinterpret_cast<AFX_PMSG>(static_cast<R (CCmdTarget::*)(A...)>(pfn));
}

template <class R, class... A> R (CCmdTarget::*AfxHandler(AFX_PMSG pfn))(A...)
{
    return reinterpret_cast<R (CCmdTarget::*)(A...)>(pfn);
}
#pragma GCC diagnostic pop

#define DECLARE_MESSAGE_MAP()                                                                                          \
public:                                                                                                                \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        typedef baseClass TheBaseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY yatMessageEntries[] = {
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, AfxSig_end, nullptr                                                                                \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP yatMessageMap = {&TheBaseClass::GetThisMessageMap, &yatMessageEntries[0]};                 \
    return &yatMessageMap;                                                                                             \
    }

#define YAT_ROW(msg, code, id, last, sig, R, ...)                                                                      \
    {                                                                                                                  \
        (msg), (code), (id), (last), (sig), AfxMsgPtr<ThisClass, R __VA_OPT__(, ) __VA_ARGS__>

// clang-format off
// LRESULT OnMessage(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(message, fn) YAT_ROW(message, 0, 0, 0, AfxSig_lwl, LRESULT, WPARAM, LPARAM)(&ThisClass::fn)},
// void OnThreadMessage(WPARAM wParam, LPARAM lParam)
#define ON_THREAD_MESSAGE(message, fn) YAT_ROW(message, 0, 0, 0, AfxSig_vwl, void, WPARAM, LPARAM)(&ThisClass::fn)},
// void OnCommand()
#define ON_COMMAND(id, fn) YAT_ROW(YAT_WM_COMMAND, 0, id, id, AfxSig_vv, void)(&ThisClass::fn)},
// void OnCommandRange(UINT nID)
#define ON_COMMAND_RANGE(id, idLast, fn) YAT_ROW(YAT_WM_COMMAND, 0, id, idLast, AfxSig_vu, void, UINT)(&ThisClass::fn)},
// void OnControlNotify()
#define ON_CONTROL(code, id, fn) YAT_ROW(YAT_WM_COMMAND, code, id, id, AfxSig_vv, void)(&ThisClass::fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(0 /* BN_CLICKED */, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(5 /* BN_DOUBLECLICKED */, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(0x0300 /* EN_CHANGE */, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(1 /* CBN_SELCHANGE */, id, fn)
// void OnNotify(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY(code, id, fn) YAT_ROW(YAT_WM_NOTIFY, static_cast<UINT>(code), id, id, AfxSig_vNMHDR, void, NMHDR*, LRESULT*)(&ThisClass::fn)},
// void OnReflectedNotify()
#define ON_CONTROL_REFLECT(code, fn) YAT_ROW(YAT_WM_REFLECT_BASE + YAT_WM_COMMAND, code, 0, 0, AfxSig_vv, void)(&ThisClass::fn)},
// BOOL OnReflectedNotify(): FALSE lets the parent handle it as well
#define ON_CONTROL_REFLECT_EX(code, fn) YAT_ROW(YAT_WM_REFLECT_BASE + YAT_WM_COMMAND, code, 0, 0, AfxSig_bv, BOOL)(&ThisClass::fn)},
// void OnReflectedNotify(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY_REFLECT(code, fn) YAT_ROW(YAT_WM_REFLECT_BASE + YAT_WM_NOTIFY, static_cast<UINT>(code), 0, 0, AfxSig_vNMHDR, void, NMHDR*, LRESULT*)(&ThisClass::fn)},
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor): null lets the parent decide
#define ON_WM_CTLCOLOR_REFLECT() YAT_ROW(YAT_WM_REFLECT_BASE + YAT_WM_CTLCOLOR, 0, 0, 0, AfxSig_hDu, HBRUSH, CDC*, UINT)(&ThisClass::CtlColor)},

// int OnCreate(CREATESTRUCTA* lpCreateStruct)
#define ON_WM_CREATE() YAT_ROW(0x0001, 0, 0, 0, AfxSig_iCS, int, CREATESTRUCTA*)(&ThisClass::OnCreate)},
// void OnDestroy()
#define ON_WM_DESTROY() YAT_ROW(0x0002, 0, 0, 0, AfxSig_vv, void)(&ThisClass::OnDestroy)},
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() YAT_ROW(0x0005, 0, 0, 0, AfxSig_vwii, void, UINT, int, int)(&ThisClass::OnSize)},
// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATE() YAT_ROW(0x0006, 0, 0, 0, AfxSig_vwWb, void, UINT, CWnd*, BOOL)(&ThisClass::OnActivate)},
// void OnSetFocus(CWnd* pOldWnd)
#define ON_WM_SETFOCUS() YAT_ROW(0x0007, 0, 0, 0, AfxSig_vW, void, CWnd*)(&ThisClass::OnSetFocus)},
// void OnKillFocus(CWnd* pNewWnd)
#define ON_WM_KILLFOCUS() YAT_ROW(0x0008, 0, 0, 0, AfxSig_vW, void, CWnd*)(&ThisClass::OnKillFocus)},
// void OnEnable(BOOL bEnable)
#define ON_WM_ENABLE() YAT_ROW(0x000A, 0, 0, 0, AfxSig_vb, void, BOOL)(&ThisClass::OnEnable)},
// void OnPaint()
#define ON_WM_PAINT() YAT_ROW(0x000F, 0, 0, 0, AfxSig_vv, void)(&ThisClass::OnPaint)},
// void OnClose()
#define ON_WM_CLOSE() YAT_ROW(0x0010, 0, 0, 0, AfxSig_vv, void)(&ThisClass::OnClose)},
// BOOL OnEraseBkgnd(CDC* pDC)
#define ON_WM_ERASEBKGND() YAT_ROW(0x0014, 0, 0, 0, AfxSig_bD, BOOL, CDC*)(&ThisClass::OnEraseBkgnd)},
// void OnSysColorChange()
#define ON_WM_SYSCOLORCHANGE() YAT_ROW(0x0015, 0, 0, 0, AfxSig_vv, void)(&ThisClass::OnSysColorChange)},
// void OnShowWindow(BOOL bShow, UINT nStatus)
#define ON_WM_SHOWWINDOW() YAT_ROW(0x0018, 0, 0, 0, AfxSig_vbw, void, BOOL, UINT)(&ThisClass::OnShowWindow)},
// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
#define ON_WM_CTLCOLOR() YAT_ROW(YAT_WM_CTLCOLOR, 0, 0, 0, AfxSig_hDWu, HBRUSH, CDC*, CWnd*, UINT)(&ThisClass::OnCtlColor)},
// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR() YAT_ROW(0x0020, 0, 0, 0, AfxSig_bWww, BOOL, CWnd*, UINT, UINT)(&ThisClass::OnSetCursor)},
// void OnCancelMode()
#define ON_WM_CANCELMODE() YAT_ROW(0x001F, 0, 0, 0, AfxSig_vv, void)(&ThisClass::OnCancelMode)},
// void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
#define ON_WM_GETMINMAXINFO() YAT_ROW(0x0024, 0, 0, 0, AfxSig_vMMI, void, MINMAXINFO*)(&ThisClass::OnGetMinMaxInfo)},
// void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct)
#define ON_WM_DRAWITEM() YAT_ROW(0x002B, 0, 0, 0, AfxSig_vDIS, void, int, DRAWITEMSTRUCT*)(&ThisClass::OnDrawItem)},
// void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct)
#define ON_WM_MEASUREITEM() YAT_ROW(0x002C, 0, 0, 0, AfxSig_vMIS, void, int, MEASUREITEMSTRUCT*)(&ThisClass::OnMeasureItem)},
// void OnWindowPosChanging(WINDOWPOS* lpwndpos)
#define ON_WM_WINDOWPOSCHANGING() YAT_ROW(0x0046, 0, 0, 0, AfxSig_vPOS, void, WINDOWPOS*)(&ThisClass::OnWindowPosChanging)},
// BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct)
#define ON_WM_COPYDATA() YAT_ROW(0x004A, 0, 0, 0, AfxSig_bWCDS, BOOL, CWnd*, COPYDATASTRUCT*)(&ThisClass::OnCopyData)},
// void OnContextMenu(CWnd* pWnd, CPoint pos)
#define ON_WM_CONTEXTMENU() YAT_ROW(0x007B, 0, 0, 0, AfxSig_vWp, void, CWnd*, CPoint)(&ThisClass::OnContextMenu)},
// LRESULT OnNcHitTest(CPoint point)
#define ON_WM_NCHITTEST() YAT_ROW(0x0084, 0, 0, 0, AfxSig_lp, LRESULT, CPoint)(&ThisClass::OnNcHitTest)},
// UINT OnGetDlgCode()
#define ON_WM_GETDLGCODE() YAT_ROW(0x0087, 0, 0, 0, AfxSig_uv, UINT)(&ThisClass::OnGetDlgCode)},
// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_KEYDOWN() YAT_ROW(0x0100, 0, 0, 0, AfxSig_vwww, void, UINT, UINT, UINT)(&ThisClass::OnKeyDown)},
// void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_CHAR() YAT_ROW(0x0102, 0, 0, 0, AfxSig_vwww, void, UINT, UINT, UINT)(&ThisClass::OnChar)},
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() YAT_ROW(0x0113, 0, 0, 0, AfxSig_vT, void, UINT_PTR)(&ThisClass::OnTimer)},
// void OnMouseMove(UINT nFlags, CPoint point)
#define ON_WM_MOUSEMOVE() YAT_ROW(0x0200, 0, 0, 0, AfxSig_vwp, void, UINT, CPoint)(&ThisClass::OnMouseMove)},
// void OnLButtonDown(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONDOWN() YAT_ROW(0x0201, 0, 0, 0, AfxSig_vwp, void, UINT, CPoint)(&ThisClass::OnLButtonDown)},
// void OnLButtonUp(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONUP() YAT_ROW(0x0202, 0, 0, 0, AfxSig_vwp, void, UINT, CPoint)(&ThisClass::OnLButtonUp)},
// void OnLButtonDblClk(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONDBLCLK() YAT_ROW(0x0203, 0, 0, 0, AfxSig_vwp, void, UINT, CPoint)(&ThisClass::OnLButtonDblClk)},
// void OnRButtonDown(UINT nFlags, CPoint point)
#define ON_WM_RBUTTONDOWN() YAT_ROW(0x0204, 0, 0, 0, AfxSig_vwp, void, UINT, CPoint)(&ThisClass::OnRButtonDown)},
// void OnRButtonUp(UINT nFlags, CPoint point)
#define ON_WM_RBUTTONUP() YAT_ROW(0x0205, 0, 0, 0, AfxSig_vwp, void, UINT, CPoint)(&ThisClass::OnRButtonUp)},
// void OnMouseLeave()
#define ON_WM_MOUSELEAVE() YAT_ROW(0x02A3, 0, 0, 0, AfxSig_vv, void)(&ThisClass::OnMouseLeave)},
// clang-format on
