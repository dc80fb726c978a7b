// Resource ids of the frame tests.
#pragma once
#define IDD_FRAME_TEST_PANE 300
#define IDC_FRAME_TEST_BUTTON 1301
