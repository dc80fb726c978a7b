// Resource ids of the control tests' script.
#pragma once

#define IDD_MISC_NOTICE 3101
#define IDC_MISC_NOTICE_TEXT 3102
