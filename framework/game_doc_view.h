// CGameDoc and CGameView: the empty document and view that the document
// template needs for the main window. The panes are made by the main frame,
// not through them. Windows only.
#pragma once

#include "mfc/view.h"

class CGameDoc : public CDocument {
    DECLARE_DYNCREATE(CGameDoc)
public:
    BOOL OnNewDocument() override { return CDocument::OnNewDocument() ? TRUE : FALSE; }
};

class CGameView : public CView {
    DECLARE_DYNCREATE(CGameView)
public:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override { return CView::PreCreateWindow(cs); }
    void OnDraw(CDC*) override {}
};
