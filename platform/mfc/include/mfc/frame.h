// The frame window and what docks in it: CFrameWnd, a top-level window whose
// client area holds dialog bars along its sides and one main pane (a view or
// a splitter) in the rest, and which routes commands to its active view
// first; CDialogBar, a bar made from a child dialog template; and
// CSingleDocTemplate, which opens the program's one document with its frame
// and views, all created by run-time class. Windows only.
#pragma once

#include "mfc/doctemplate.h"
#include "mfc/view.h"

// Frame style: the document's title is shown before the frame's.
constexpr DWORD FWS_ADDTOTITLE = 0x8000;

// Bar styles: the side a bar docks at, the edges it draws a border on, and
// two flags kept for the bar's controls (tool tips, fly-by help).
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    // Creates the frame with the title (the text up to the first '\n' of
    // string id), menu and icon of resource id, each when present; the
    // context reaches OnCreateClient. FALSE when the window could not be
    // made; an auto-deleting frame has then deleted itself.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Shows the frame and brings it to the top. -1: the application's show
    // command when the frame is hidden and is (or may become) the main
    // window; else as it was, restored when minimised.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Makes the client: by default a view of the context's view class as
    // the main pane. FALSE fails the frame's creation.
    virtual BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context);
    // Docks the visible dialog bars (in creation order) and gives the rest
    // of the client area to the main pane.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // After the document is open: an active view if none (the main pane, or
    // a splitter's top-left pane), every view's OnInitialUpdate, the title,
    // and the frame shown when makeVisible.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view) { m_pViewActive = view; }
    CDocument* GetActiveDocument() const;
    // A view of the context's class as child id; null when it fails.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const char* title) { m_strTitle = title; }

    // Commands go to the active view (and its document) first, then to the
    // frame's own map.
    BOOL OnCmdMsg(UINT nID, int nCode, NMHDR* notify, LRESULT* result) override;
    void PostNcDestroy() override;

    int OnCreate(CREATESTRUCTA* cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWnd);

    // Set by whoever creates the frame by its run-time class: the frame
    // deletes itself after its last message.
    BOOL m_bAutoDelete = FALSE;

protected:
    CView* m_pViewActive = nullptr;
    CString m_strTitle;
    UINT m_nIDHelp = 0;
    BOOL m_bInRecalcLayout = FALSE;

    DECLARE_MESSAGE_MAP()
};

class CDialogBar : public CWnd {
    DECLARE_DYNAMIC(CDialogBar)
public:
    // A child bar of parent made from a child dialog template, with control
    // id nID and bar style nStyle (CBRS_*); it docks at its side with the
    // template's size, its borders outside the template's area.
    BOOL Create(CWnd* parent, UINT nIDTemplate, UINT nStyle, UINT nID);

    DWORD GetBarStyle() const { return m_dwStyle; }
    // The frame lays the bar out again to see a new side or border.
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    // The bar's size when docked: the template's plus its borders.
    CSize m_sizeDefault;

    // Commands the bar's own map does not take go to its frame.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static constexpr int kBorder = 2;  // pixels of a border edge

protected:
    RECT BorderWidths() const;
    void PaintBorders();

    DWORD m_dwStyle = 0;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    // Resource id: the frame's title, menu and icon; the text after the
    // first '\n' of its string is a new document's title.
    CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                       const CRuntimeClass* viewClass);
    // Deletes the document still open; its views lose it.
    ~CSingleDocTemplate() override;

    // The one document: created with its frame (by run-time classes,
    // through a creation context) the first time; opened again in its frame
    // while it is open.
    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible, CFrameWnd** frame) override;
    CDocument* GetDocument() const { return m_pOnlyDoc; }
    // The document is going away.
    void RemoveDocument(CDocument* doc);
    UINT GetResourceID() const { return m_nIDResource; }

private:
    CFrameWnd* CreateNewFrame(CDocument* doc);
    BOOL Open(CDocument* doc, const char* path);
    void Discard(CDocument* doc);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CDocument* m_pOnlyDoc = nullptr;
};
