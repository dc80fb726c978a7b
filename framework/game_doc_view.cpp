/*
 * Defines the run-time class data through which both classes are created.
 */
#include "game_doc_view.h"

IMPLEMENT_DYNCREATE(CGameDoc, CDocument)
IMPLEMENT_DYNCREATE(CGameView, CView)
