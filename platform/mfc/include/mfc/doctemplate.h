// CDocTemplate: what the application needs of a document template to open
// the program's one document at start-up. The frame-and-view family
// implements it (CSingleDocTemplate); the application only keeps templates
// and asks them to open.
#pragma once

#include "mfc/msgmap.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    // Creates the document, its frame window and the frame's views (path
    // null: a new, empty document) and shows the frame when makeVisible.
    // The frame is returned through frame when it is not null. Null when
    // anything failed; nothing is left behind then.
    virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible, CFrameWnd** frame) = 0;
};
