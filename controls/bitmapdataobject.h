// A bitmap as an inline picture of a rich-text control: CBitmapDataObject,
// a reference-counted data object that carries one bitmap, and
// InsertRichEditBitmap, which makes a static OLE picture from it and inserts
// it at the control's selection. Windows only; OLE initialised on the thread.
#pragma once

#include "mfc/winsys.h"

#include <richole.h>

class CBitmapDataObject : public IDataObject {
public:
    CBitmapDataObject();
    CBitmapDataObject(const CBitmapDataObject&) = delete;
    CBitmapDataObject& operator=(const CBitmapDataObject&) = delete;

    // IUnknown and IDataObject: only GetData and SetData do anything.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    // At 0 frees the medium when it owns it, then the object.
    STDMETHODIMP_(ULONG) Release() override;
    // A duplicate of the bitmap (CF_BITMAP, TYMED_GDI), owned by the caller;
    // E_HANDLE when it cannot be made.
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    // Keeps the format and the medium; owns the medium when release is TRUE
    // (a medium it owned before is freed).
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override;

private:
    // Only Release deletes it.
    virtual ~CBitmapDataObject();

    ULONG m_refCount = 0;
    BOOL m_release = FALSE;
    STGMEDIUM m_medium;
    FORMATETC m_format;
};

// Inserts bitmap at ole's selection as a static picture object. The call
// owns the bitmap: it is freed on every path (the picture keeps a copy).
// The first failing OLE step's result, S_OK when inserted.
HRESULT InsertRichEditBitmap(IRichEditOle* ole, HBITMAP bitmap);
