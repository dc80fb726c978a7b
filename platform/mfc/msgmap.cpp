/*
 * Finds and calls the handler for a message or command by searching tables of rows. A search
 * starts at the map of the object's most derived class and follows the base-map links until a row
 * matches or the chain ends. The matching row's signature code then decides how the raw parameters
 * are unpacked, which member function type the stored pointer is turned back into, and how the
 * result is filled in. A FALSE return tells the caller that the message still needs handling.
 */
#include "mfc/msgmap.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The end row stops a search before its zero fields are compared, so it can't match message 0.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    // The null base link ends every chain that reaches this root map.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // The first match wins, so a derived class's row hides a base row for the same message,
        // code and id, and earlier rows hide later ones. The id range includes both ends: a row
        // for 100 to 105 takes 105 but not 106.
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == message && e->nCode == code && e->nID <= id && id <= e->nLastID) {
                return e;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, NMHDR* notify, LRESULT* result)
{
    UINT message = notify ? YAT_WM_NOTIFY : YAT_WM_COMMAND;
    // Notification codes can be negative; the cast makes -2 into 0xFFFFFFFE, which is how a row's
    // unsigned code must hold it to match.
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message, static_cast<UINT>(nCode), nID);
    if (!e) {
        return FALSE;
    }
    LRESULT ignored = 0;
    LRESULT* out = result ? result : &ignored;
    // A WM_NOTIFY handler gets the header back as its lParam.
    LPARAM lParam = reinterpret_cast<LPARAM>(notify);
    return AfxDispatchNumeric(this, e, nID, 0, lParam, out);
}

BOOL AfxDispatchNumeric(CCmdTarget* t, const AFX_MSGMAP_ENTRY* e, UINT id, WPARAM w, LPARAM l, LRESULT* result)
{
    AFX_PMSG pfn = e->pfn;
    switch (e->nSig) {
    case AfxSig_lwl:
        *result = (t->*AfxHandler<LRESULT, WPARAM, LPARAM>(pfn))(w, l);
        return TRUE;
    case AfxSig_vwl:
        (t->*AfxHandler<void, WPARAM, LPARAM>(pfn))(w, l);
        *result = 0;
        return TRUE;
    case AfxSig_vv:
        (t->*AfxHandler<void>(pfn))();
        *result = 0;
        return TRUE;
    case AfxSig_bv:
        *result = (t->*AfxHandler<BOOL>(pfn))();
        return TRUE;
    case AfxSig_vu:
        (t->*AfxHandler<void, UINT>(pfn))(id);
        *result = 0;
        return TRUE;
    case AfxSig_vNMHDR:
        *result = 0;
        (t->*AfxHandler<void, NMHDR*, LRESULT*>(pfn))(reinterpret_cast<NMHDR*>(l), result);
        return TRUE;
    // The handler's own answer is returned, so FALSE leaves the notification unhandled even though
    // the handler ran. The result is zeroed first because the handler may leave it unset.
    case AfxSig_bNMHDR: {
        *result = 0;
        BOOL taken = (t->*AfxHandler<BOOL, NMHDR*, LRESULT*>(pfn))(reinterpret_cast<NMHDR*>(l), result);
        return taken;
    }
    case AfxSig_iCS:
        *result = (t->*AfxHandler<int, CREATESTRUCTA*>(pfn))(reinterpret_cast<CREATESTRUCTA*>(l));
        return TRUE;
    // The two halves of l arrive as separate unsigned 16-bit values: 0x00C80140 gives 320, then
    // 200.
    case AfxSig_vwii:
        (t->*AfxHandler<void, UINT, int, int>(pfn))(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
        *result = 0;
        return TRUE;
    case AfxSig_vT:
        (t->*AfxHandler<void, UINT_PTR>(pfn))(static_cast<UINT_PTR>(w));
        *result = 0;
        return TRUE;
    case AfxSig_vwww:
        (t->*AfxHandler<void, UINT, UINT, UINT>(pfn))(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
        *result = 0;
        return TRUE;
    case AfxSig_vb:
        (t->*AfxHandler<void, BOOL>(pfn))(static_cast<BOOL>(w));
        *result = 0;
        return TRUE;
    case AfxSig_vbw:
        (t->*AfxHandler<void, BOOL, UINT>(pfn))(static_cast<BOOL>(w), static_cast<UINT>(l));
        *result = 0;
        return TRUE;
    case AfxSig_uv:
        *result = static_cast<LRESULT>((t->*AfxHandler<UINT>(pfn))());
        return TRUE;
    case AfxSig_vDIS:
        (t->*AfxHandler<void, int, DRAWITEMSTRUCT*>(pfn))(static_cast<int>(w), reinterpret_cast<DRAWITEMSTRUCT*>(l));
        *result = TRUE;
        return TRUE;
    case AfxSig_vMIS:
        (t->*AfxHandler<void, int, MEASUREITEMSTRUCT*>(pfn))(static_cast<int>(w),
                                                             reinterpret_cast<MEASUREITEMSTRUCT*>(l));
        *result = TRUE;
        return TRUE;
    case AfxSig_vPOS:
        (t->*AfxHandler<void, WINDOWPOS*>(pfn))(reinterpret_cast<WINDOWPOS*>(l));
        *result = 0;
        return TRUE;
    case AfxSig_vMMI:
        (t->*AfxHandler<void, MINMAXINFO*>(pfn))(reinterpret_cast<MINMAXINFO*>(l));
        *result = 0;
        return TRUE;
    // No handler is called and the result stays untouched.
    default:
        return FALSE;
    }
}
