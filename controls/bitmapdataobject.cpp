// The bitmap data object and the insertion of a static picture.
#include "bitmapdataobject.h"

#include <ole2.h>

namespace {

// Releases the interface it holds when it goes.
template <class T> class CComRef {
public:
    CComRef() = default;
    ~CComRef()
    {
        if (p) {
            p->Release();
        }
    }
    // A copy would hold the same pointer without a reference of its own, and the second destructor
    // would release it once too often.
    CComRef(const CComRef&) = delete;
    CComRef& operator=(const CComRef&) = delete;

    // Holds one reference or null. It is public so that &p can go to a call that returns an
    // interface; filling it a second time would lose the first reference.
    T* p = nullptr;
};

}  // namespace

// Value-initialising the medium gives it TYMED_NULL and no handle. The reference count starts at
// 0, so the creator must take the first reference through QueryInterface or AddRef.
CBitmapDataObject::CBitmapDataObject() : m_medium(), m_format() {}

CBitmapDataObject::~CBitmapDataObject() = default;

STDMETHODIMP CBitmapDataObject::QueryInterface(REFIID iid, void** object)
{
    if (!object) {
        return E_POINTER;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CBitmapDataObject::AddRef()
{
    return ++m_refCount;
}

STDMETHODIMP_(ULONG) CBitmapDataObject::Release()
{
    // The new count is kept in a local because m_refCount is gone once the object has deleted
    // itself.
    ULONG count = --m_refCount;
    if (count == 0) {
        if (m_release) {
            ::ReleaseStgMedium(&m_medium);
        }
        delete this;
    }
    return count;
}

STDMETHODIMP CBitmapDataObject::GetData(FORMATETC*, STGMEDIUM* medium)
{
    if (!medium) {
        return E_POINTER;
    }
    // The stored bitmap stays with this object and the caller gets a duplicate, so the two can be
    // freed in either order.
    HANDLE copy = ::OleDuplicateData(m_medium.hBitmap, CF_BITMAP, 0);
    if (!copy) {
        return E_HANDLE;
    }
    medium->tymed = TYMED_GDI;
    medium->hBitmap = static_cast<HBITMAP>(copy);
    // With no release interface, ReleaseStgMedium on the caller's side deletes the duplicate
    // itself.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP CBitmapDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBitmapDataObject::QueryGetData(FORMATETC*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBitmapDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBitmapDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium) {
        return E_POINTER;
    }
    if (m_release) {
        ::ReleaseStgMedium(&m_medium);
    }
    // Both are shallow copies: with release FALSE the caller's bitmap must stay valid for as long
    // as this object may be asked for data.
    m_format = *format;
    m_medium = *medium;
    m_release = release;
    return S_OK;
}

STDMETHODIMP CBitmapDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBitmapDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBitmapDataObject::DUnadvise(DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBitmapDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return E_NOTIMPL;
}

HRESULT InsertRichEditBitmap(IRichEditOle* ole, HBITMAP bitmap)
{
    // The holders are released in reverse order of declaration on each return, so the data object,
    // declared first, goes last, after the picture, its storage and the site.
    CComRef<IDataObject> data;
    CBitmapDataObject* object = new CBitmapDataObject;
    // Raises the count from 0 to 1, which makes data the sole owner of the object.
    object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data.p));

    FORMATETC format = {};
    format.cfFormat = CF_BITMAP;
    format.ptd = nullptr;
    format.dwAspect = DVASPECT_CONTENT;
    format.lindex = -1;
    format.tymed = TYMED_GDI;
    STGMEDIUM medium = {};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = bitmap;
    medium.pUnkForRelease = nullptr;
    // TRUE hands the bitmap to the data object. This comes before the first return below, so that
    // an early failure, a null ole included, still frees the bitmap when data goes.
    data.p->SetData(&format, &medium, TRUE);

    if (!ole) {
        return E_POINTER;
    }
    CComRef<IOleClientSite> site;
    HRESULT hr = ole->GetClientSite(&site.p);
    if (FAILED(hr)) {
        return hr;
    }
    CComRef<ILockBytes> bytes;
    // TRUE ties the global memory to the byte array, which frees it on its last Release.
    hr = ::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes.p);
    if (FAILED(hr)) {
        return hr;
    }
    CComRef<IStorage> storage;
    hr = ::StgCreateDocfileOnILockBytes(bytes.p, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage.p);
    if (FAILED(hr)) {
        return hr;
    }
    CComRef<IOleObject> picture;
    // OLERENDER_FORMAT together with format asks for the picture to be kept as CF_BITMAP, the one
    // format that GetData delivers.
    hr = ::OleCreateStaticFromData(data.p, IID_IOleObject, OLERENDER_FORMAT, &format, site.p, storage.p,
                                   reinterpret_cast<void**>(&picture.p));
    if (FAILED(hr)) {
        return hr;
    }
    ::OleSetContainedObject(picture.p, TRUE);

    REOBJECT reobject = {};
    reobject.cbStruct = sizeof(reobject);
    hr = picture.p->GetUserClassID(&reobject.clsid);
    if (FAILED(hr)) {
        return hr;
    }
    // Stands for the current selection in place of a character position, so the caller has to set
    // the selection first.
    reobject.cp = REO_CP_SELECTION;
    reobject.dvaspect = DVASPECT_CONTENT;
    reobject.poleobj = picture.p;
    reobject.pstg = storage.p;
    reobject.polesite = site.p;
    return ole->InsertObject(&reobject);
}
