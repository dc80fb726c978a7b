// Ids of the controls tests' template (controls_test.rc).
#pragma once

#define IDD_CONTROLS_TEST 200
#define IDC_CT_STATIC 2001
#define IDC_CT_CHECK 2002
#define IDC_CT_BUTTON 2003
#define IDC_CT_EDIT 2004
#define IDC_CT_COMBO 2005
#define IDC_CT_LIST 2006
