// Resource ids of the control tests' script.
#pragma once

#define IDD_MISC_NOTICE 3101
#define IDC_MISC_NOTICE_TEXT 3102
#define IDD_MISC_LINKS 3103
#define IDC_MISC_LINK 3104
#define IDC_MISC_LINK_RIGHT 3105
// Made at build time by make_test_icons.py.
#define IDI_MISC_RED 201
#define IDI_MISC_BLUE 202
