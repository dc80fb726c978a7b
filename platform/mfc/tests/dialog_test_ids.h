// Ids of the dialog tests' templates (dialog_test.rc).
#pragma once

#define IDD_TEST_FORM 100
#define IDD_TEST_BROKEN 101
#define IDD_TEST_MULTI 102
#define IDC_TEST_FIRST 1001
#define IDC_TEST_SECOND 1002
#define IDC_TEST_MULTI 1003
