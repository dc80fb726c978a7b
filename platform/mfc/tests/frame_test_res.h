// Resource ids of the frame and view tests (frame_test.rc).
#pragma once

// The frame's title, menu and document name.
#define IDR_FRAME_TEST 128
// Child forms, the dialog bar, and a pop-up template no view may use.
#define IDD_FRAME_TEST_FORM 140
#define IDD_FRAME_TEST_BAR 141
#define IDD_FRAME_TEST_FORM2 142
#define IDD_FRAME_TEST_POPUP 143
// A title string without a document name.
#define IDR_FRAME_TEST_PLAIN 150

#define IDC_FRAME_TEST_EDIT 1001
#define IDC_FRAME_TEST_BUTTON 1002
#define IDC_FRAME_TEST_LIST 1003

// Commands.
#define ID_FRAME_TEST_SHARED 32801
#define ID_FRAME_TEST_FRAME_ONLY 32802
#define ID_FRAME_TEST_DOC 32803
