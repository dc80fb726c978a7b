// Documents and views: CDocument, the data a frame's views show; CView, a
// child window that draws a document; CScrollView, a view that scrolls over
// a total size; CFormView, a view made from a child dialog template whose
// controls are its contents; CCreateContext, what the document template
// passes through a frame's creation to the views it makes. Views created by
// their run-time class (by a frame or a splitter) delete themselves after
// their window is gone. Windows only.
#pragma once

#include "mfc/cstring.h"
#include "mfc/types.h"
#include "mfc/wnd.h"

#include <vector>

class CDC;
class CDataExchange;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

// The control id of a frame's main pane (its view or splitter); a splitter's
// panes count up from it (IdFromRowCol).
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;  // the view a frame makes by default
    CDocument* m_pCurrentDoc = nullptr;              // the document new views show
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    // Views still attached lose their document.
    ~CDocument() override;

    // A new, empty document: DeleteContents, no path. FALSE fails the open.
    virtual BOOL OnNewDocument();
    // The document of a file: DeleteContents and the path kept (this base
    // has no contents to read). FALSE fails the open.
    virtual BOOL OnOpenDocument(const char* path);
    virtual void DeleteContents() {}
    // Destroys the frames still showing the document, then the contents,
    // and deletes the document when m_bAutoDelete is set.
    virtual void OnCloseDocument();

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* title) { m_strTitle = title; }
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const char* path) { m_strPathName = path; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // The views that show the document, in the order they were added. The
    // last view to go closes an auto-deleting document.
    void AddView(CView* view);
    void RemoveView(CView* view);
    int GetViewCount() const { return static_cast<int>(m_viewList.size()); }
    CView* GetView(int index) const { return m_viewList.at(static_cast<size_t>(index)); }

    BOOL m_bAutoDelete = TRUE;

protected:
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bClosing = FALSE;

    friend class CSingleDocTemplate;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    // Leaves its document.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The nearest frame window among the parents.
    CFrameWnd* GetParentFrame() const;

    // A view of our class (double clicks, arrow cursor, window background);
    // a border becomes a sunken client edge.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // A child window; with a context, the view joins its document.
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;

    // Once, after the frame and all its views exist: OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed: repaints the view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    // Sets up the DC of a paint before OnDraw.
    virtual void OnPrepareDC(CDC* dc) {}

    // The view's own map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, NMHDR* notify, LRESULT* result) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;

    void OnPaint();
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);

    // Set by whoever creates the view by its run-time class: the view
    // deletes itself after its last message.
    BOOL m_bAutoDelete = FALSE;

protected:
    // Joins the context's document, if any.
    void JoinDocument(CCreateContext* context);

    CDocument* m_pDocument = nullptr;
    friend class CDocument;

    DECLARE_MESSAGE_MAP()
};

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // The default page (a tenth of the total) and line (a tenth of the
    // page) sizes.
    static const SIZE sizeDefault;

    // The size of the contents in pixels (mapMode MM_TEXT): scroll bars show
    // when the client is smaller. A total of 0 turns scrolling off.
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    CPoint GetScrollPosition() const { return m_scrollPos; }
    CSize GetTotalSize() const { return m_totalDev; }
    // Drawing follows the scroll position.
    void OnPrepareDC(CDC* dc) override;

    void OnSize(UINT type, int cx, int cy);
    LRESULT OnHScrollMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScrollMsg(WPARAM wParam, LPARAM lParam);

protected:
    void UpdateBars();
    void ScrollTo(int x, int y);
    int NewPosition(int bar, UINT code) const;

    int m_nMapMode = 0;  // 0 until SetScrollSizes
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    CPoint m_scrollPos;
    BOOL m_bInUpdateBars = FALSE;

    DECLARE_MESSAGE_MAP()
};

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

    // The view is a child dialog made from the template, which must have the
    // child style. On failure the object is treated as at any failed
    // creation (PostNcDestroy).
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    // The controls bound (UpdateData(FALSE)), scroll sizes of the template's
    // size, then the view's initial update.
    void OnInitialUpdate() override;
    // Binds members to the form's controls (DDX_Control), as a dialog does.
    virtual void DoDataExchange(CDataExchange* pDX) {}
    // FALSE when a step of the exchange failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void OnDraw(CDC*) override {}
    // The dialog's keyboard handling (tab, arrows, Enter as the default
    // command) for key messages inside the view.
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    UINT m_nIDTemplate;
    CSize m_sizeTemplate;  // the window's size at creation
};

// The dialog template of id in the program's resources when it has the
// child style (forms and dialog bars are children); null otherwise.
const DLGTEMPLATE* AfxFindChildTemplate(UINT id);
// The dialog procedure of child dialogs whose object handles everything.
INT_PTR CALLBACK AfxChildDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
