// CDocument and CSingleDocTemplate: the document, the views that show it,
// and the opening of the program's one document with its frame.
#include "mfc/frame.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    for (CView* view : m_viewList) {
        view->m_pDocument = nullptr;
    }
    m_viewList.clear();
    if (m_pDocTemplate) {
        if (CSingleDocTemplate* single = dynamic_cast<CSingleDocTemplate*>(m_pDocTemplate)) {
            single->RemoveDocument(this);
        }
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path)
{
    DeleteContents();
    m_strPathName = path;
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    if (m_bClosing) {
        return;
    }
    m_bClosing = TRUE;
    // Each frame that shows the document goes, and its views with it.
    std::vector<HWND> frames;
    for (CView* view : m_viewList) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame->m_hWnd) == frames.end()) {
            frames.push_back(frame->m_hWnd);
        }
    }
    for (HWND frame : frames) {
        if (::IsWindow(frame)) {
            ::DestroyWindow(frame);
        }
    }
    DeleteContents();
    for (CView* view : m_viewList) {
        view->m_pDocument = nullptr;  // views that outlive their windows
    }
    m_viewList.clear();
    m_bClosing = FALSE;
    if (m_bAutoDelete) {
        delete this;
    }
}

void CDocument::AddView(CView* view)
{
    if (!view || view->m_pDocument == this) {
        return;
    }
    if (view->m_pDocument) {
        view->m_pDocument->RemoveView(view);
    }
    m_viewList.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (it == m_viewList.end()) {
        return;
    }
    m_viewList.erase(it);
    view->m_pDocument = nullptr;
    if (m_viewList.empty() && m_bAutoDelete && !m_bClosing) {
        OnCloseDocument();  // the last view went: so does the document
    }
}

// ---- the single-document template ----

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : m_nIDResource(nIDResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc) {
        CDocument* doc = m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
        doc->m_pDocTemplate = nullptr;
        delete doc;
    }
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    if (doc && doc == m_pOnlyDoc) {
        m_pOnlyDoc = nullptr;
        doc->m_pDocTemplate = nullptr;
    }
}

BOOL CSingleDocTemplate::Open(CDocument* doc, const char* path)
{
    if (path) {
        if (!doc->OnOpenDocument(path)) {
            return FALSE;
        }
        doc->SetPathName(path);
        const char* name = path;
        for (const char* p = path; *p; ++p) {
            if (*p == '\\' || *p == '/') {
                name = p + 1;
            }
        }
        doc->SetTitle(name);
        return TRUE;
    }
    if (!doc->OnNewDocument()) {
        return FALSE;
    }
    // A new document's title: the resource string's text after the first
    // '\n', up to the next.
    char text[256] = {};
    int n = ::LoadStringA(::GetModuleHandleA(nullptr), m_nIDResource, text, static_cast<int>(sizeof text));
    CString all(text, n > 0 ? n : 0);
    int first = all.Find('\n');
    CString title;
    if (first >= 0) {
        int second = all.Find('\n', first + 1);
        title = all.Mid(first + 1, second >= 0 ? second - first - 1 : -1);
    }
    doc->SetTitle(title.IsEmpty() ? "Untitled" : title.GetString());
    return TRUE;
}

void CSingleDocTemplate::Discard(CDocument* doc)
{
    RemoveDocument(doc);
    delete doc;
}

CFrameWnd* CSingleDocTemplate::CreateNewFrame(CDocument* doc)
{
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!object) {
        return nullptr;
    }
    if (!object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete object;
        return nullptr;
    }
    CFrameWnd* frame = static_cast<CFrameWnd*>(object);
    frame->m_bAutoDelete = TRUE;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = frame;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        return nullptr;  // the frame has deleted itself
    }
    return frame;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible, CFrameWnd** frameOut)
{
    if (frameOut) {
        *frameOut = nullptr;
    }
    if (m_pOnlyDoc) {
        // The one document is open: it is opened again in its frame.
        CDocument* doc = m_pOnlyDoc;
        if (!Open(doc, path)) {
            return nullptr;
        }
        CFrameWnd* frame = doc->GetViewCount() > 0 ? doc->GetView(0)->GetParentFrame() : nullptr;
        if (frame) {
            frame->InitialUpdateFrame(doc, makeVisible);
        }
        if (frameOut) {
            *frameOut = frame;
        }
        return doc;
    }

    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    if (!object) {
        return nullptr;
    }
    if (!object->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete object;
        return nullptr;
    }
    CDocument* doc = static_cast<CDocument*>(object);
    doc->m_pDocTemplate = this;
    m_pOnlyDoc = doc;
    // While the frame is being built a failed step can take the views away
    // again: the document must not close itself then, it is deleted here.
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;

    CFrameWnd* frame = CreateNewFrame(doc);
    if (!frame) {
        Discard(doc);
        return nullptr;
    }
    if (!Open(doc, path)) {
        frame->DestroyWindow();  // the frame and its views delete themselves
        Discard(doc);
        return nullptr;
    }
    doc->m_bAutoDelete = autoDelete;
    frame->InitialUpdateFrame(doc, makeVisible);
    if (frameOut) {
        *frameOut = frame;
    }
    return doc;
}
