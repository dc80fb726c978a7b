// Resource ids of the chat tests' own resources (chat_test.rc).
#pragma once

#define IDD_CHAT_TEST_PANE 9147
