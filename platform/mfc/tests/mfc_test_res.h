// Resource ids of the MFC layer's test resources (mfc_test.rc).
#pragma once

// A modal dialog: caption, an edit, a static text and a default button.
#define IDD_MFC_TEST_DIALOG 200
#define IDC_MFC_TEST_EDIT 1001
#define IDC_MFC_TEST_STATIC 1002

// A form for a form view: child style, no border, no caption.
#define IDD_MFC_TEST_FORM 201
#define IDC_MFC_TEST_FORM_TEXT 1011
#define IDC_MFC_TEST_FORM_LIST 1012

// A menu: one pop-up with two commands and a separator.
#define IDR_MFC_TEST_MENU 210
#define ID_MFC_TEST_OPEN 32771
#define ID_MFC_TEST_EXIT 32772
