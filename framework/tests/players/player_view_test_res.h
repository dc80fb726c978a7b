// Resource ids of the player list tests.
#pragma once
#define IDD_PLAYER_TEST_PANE 310
