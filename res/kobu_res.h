// Resource ids of the client (res/kobu.rc). Plain #defines: the resource
// compiler reads this header too.
#pragma once

// Program icon; also the default portrait.
#define IDI_KOBU 151

// Wait dialog of the communication thread: C++ code has these from
// framework/game_comm_thread.h.
#ifdef RC_INVOKED
#define IDD_GAME_COMM 142
#define IDC_COMM_WAITBAR 1008
#define IDC_COMM_TEXT 1009
#endif

// Countdown message box.
#define IDD_GAME_MSGBOX 143
#define IDC_MSGBOX_TEXT 1010
#define IDC_MSGBOX_SECONDS 1011
#define IDC_MSGBOX_ICON 1012

// Sounds (type "SOUND").
#define IDS_SOUND_MSGBOX 29014

// ---- Frame: the skin menu (C++ code has these from framework/skin_manager_core.h) ----
#ifdef RC_INVOKED
#define IDR_SKIN_MENU 131
#define ID_SKIN_MORE 32781
#endif
// ---- end of frame ----

// ---- Player list: its context menu (one pop-up) and the menu's commands ----
#define IDR_PLAYER_MENU 130
#define ID_PLAYER_NAME 1900
#define ID_PLAYER_DETAILS 1901
#define ID_PLAYER_LEVEL 1902
#define ID_PLAYER_SCORE 1903
#define ID_PLAYER_SILVER 1904
#define ID_PLAYER_CALL 1905
#define ID_PLAYER_ALLOW_LOOK 32782
// ---- end of player list ----

// ---- Chat pane, face picker and look request ----
// The default portrait of the look request.
#define IDB_DEFAULT_PORTRAIT 162
// The look request: the watcher's portrait and name, agree and refuse.
#define IDD_LOOK_REQUEST 148
#define IDC_LOOK_NAME 1015
#define IDC_LOOK_PORTRAIT 1016
#define IDC_LOOK_AGREE 1017
#define IDC_LOOK_REFUSE 1018
// The click of an answer (type "SOUND").
#define IDS_SOUND_CLICK 29010
// The chat display of a chat pane's form.
#define IDC_CHAT_DISPLAY 1005
// ---- end of chat pane, face picker and look request ----

// ---- Table view: the buttons of dialog 140 ----
#define IDC_START 1046
#define IDC_BURY 1047
#define IDC_PLAY 1048
#define IDC_CALL_JOKER1 1049
#define IDC_CALL_JOKER2 1050
#define IDC_CALL_SUIT0 1051
#define IDC_CALL_SUIT1 1052
#define IDC_CALL_SUIT2 1053
#define IDC_CALL_SUIT3 1054
#define IDC_VIEW_BOTTOM 1055
#define IDC_LOOK_REQUEST 1056
#define IDC_VIEW_POINT_CARDS 1057
#define IDC_VIEW_LAST_TRICK 1058
#define IDC_HOST_ON 1076
#define IDC_HOST_OFF 1077
// ---- end of table view buttons ----

// ---- Game: the main window's template and the table view's form ----
// The document template: the frame's title string and icon.
#define IDR_MAINFRAME 128
// The table view's child form; its buttons are the table view's ids above.
#define IDD_TABLE_VIEW 140
// ---- end of game ----

// ---- Game: the table's pictures (bitmaps, key colours in res/README.md) ----
// The seat boards' marks; C++ code has these from game/seat_pictures.h.
#ifdef RC_INVOKED
#define IDB_CLOCK_DIGITS 160
#define IDB_HOSTED_BANNER 293
#define IDB_READY_MARK 295
#define IDB_OFFLINE_MARK 296
#define IDB_BOTTOM_WAIT 300
#define IDB_CALL_PHASE 302
#define IDB_BANKER_ICON 307
#endif
// The red-five icons, 30 x 30, for counts 1, 2 and 3.
#define IDB_HEART_FIVES_TAKEN1 314
#define IDB_HEART_FIVES_TAKEN2 315
#define IDB_HEART_FIVES_TAKEN3 316
#define IDB_HEART_FIVES_LOST1 317
#define IDB_HEART_FIVES_LOST2 318
#define IDB_HEART_FIVES_LOST3 319
#define IDB_DIAMOND_FIVES_TAKEN1 320
#define IDB_DIAMOND_FIVES_TAKEN2 321
#define IDB_DIAMOND_FIVES_TAKEN3 322
#define IDB_DIAMOND_FIVES_LOST1 323
#define IDB_DIAMOND_FIVES_LOST2 324
#define IDB_DIAMOND_FIVES_LOST3 325
// The bottom mark, 10 x 10, black its key colour.
#define IDB_BOTTOM_MARK 268
// The chat pane's face button (an icon).
#define IDI_FACE_BUTTON 152
// ---- end of table pictures ----

// ---- Table parts: the score board's form and the result dialog ----
// The score board pane's form and its history list.
#define IDD_SCORE_BOARD 266
#define IDC_SCORE_LIST 1104
// The result dialog and its close button.
#define IDD_RESULT 278
#define IDC_RESULT_CLOSE 1074
// ---- end of table parts ----

// ---- Main frame: the dialog bar ----
// The bar over the panes (template and control id) and its skin menu button.
#define IDD_DIALOG_BAR 141
#define IDC_SKIN_MENU_BUTTON 1020
// The pop-up sound (type "SOUND"): the quit dialog's and the notices'.
#define IDS_SOUND_POPUP 29015
// ---- end of main frame ----

// ---- Game panes: the chat panes, the player list and the quit request ----
// The chat pane's form (its display is IDC_CHAT_DISPLAY) and the empty
// pane in its place when the chat cannot be made.
#define IDD_CHAT_VIEW 147
#define IDD_CHAT_VIEW2 259
// The player list's form (the list is made by the pane).
#define IDD_PLAYER_VIEW 144
// Another player asks to quit: a sliding notice without caption.
#define IDD_QUIT_REQUEST 312
#define IDC_QUIT_PORTRAIT 1089
#define IDC_QUIT_REASON 1090
#define IDC_QUIT_AGREE 1092
#define IDC_QUIT_REFUSE 1093
#define IDC_QUIT_NAME 1094
// ---- end of game panes ----

// ---- Game dialogs: the operation panel, the quit, details and settings dialogs ----
// The operation panel's form; its buttons are the commands of the main frame.
#define IDD_OPERATE_VIEW 267
#define ID_GAME_RULES 1001
#define ID_GAME_SETTINGS 1002
#define ID_GAME_SPARE 1003
#define ID_GAME_EXIT 1004
// The settings dialog.
#define IDD_SETTINGS 145
#define IDC_SETTING_QUIET 1032
#define IDC_SETTING_SWATCH 1046
#define IDC_SETTING_REJECT_LOOK 1067
// The player details card: portrait, links and value boxes.
#define IDD_PLAYER_INFO 146
#define IDC_INFO_PORTRAIT 1033
#define IDC_INFO_CLOSE 1034
#define IDC_INFO_REFRESH 1035
#define IDC_INFO_NAME 1040
#define IDC_INFO_NICKNAME 1042
#define IDC_INFO_WEALTH 1043
#define IDC_INFO_SILVER 1044
#define IDC_INFO_EXPERIENCE 1045
#define IDC_INFO_NET_SPEED 1046
#define IDC_INFO_LEVEL 1047
#define IDC_INFO_DISCONNECT_RATE 1048
#define IDC_INFO_SCORE 1049
#define IDC_INFO_WINS 1050
#define IDC_INFO_LOSSES 1051
#define IDC_INFO_DRAWS 1052
#define IDC_INFO_WIN_RATE 1053
#define IDC_INFO_FRIEND 1054
#define IDC_INFO_UNWELCOME 1055
#define IDC_INFO_WATCHING 1056
// The quit dialog: its request button (3) and the reason box.
#define IDD_QUIT 311
#define IDC_QUIT_ASK 3
#define IDC_QUIT_DLG_REASON 1086
// ---- end of game dialogs ----

// ---- Game sounds (type "SOUND"; C++ code has the table's from game/table_sounds.h) ----
#ifdef RC_INVOKED
#define IDS_SOUND_DEAL 2000
#define IDS_SOUND_PLAY 2001
#define IDS_SOUND_DEAL_CALLABLE 2003
#define IDS_SOUND_CALL_SHOWN 2004
#define IDS_SOUND_REFUSED 2005
#define IDS_SOUND_TRICK_CLEAR 2006
#define IDS_SOUND_FLY 2007
#define IDS_SOUND_TRUMP_DECIDED 2008
#define IDS_SOUND_BOTTOM 2009
#define IDS_SOUND_RESULT 2010
#define IDS_SOUND_TRICK_WON 2011
#define IDS_SOUND_PLAY_RED_FIVE 2015
#define IDS_SOUND_RED_FIVE_SEEN 2018
#define IDS_SOUND_COUNTDOWN0 29000
#define IDS_SOUND_COUNTDOWN1 29001
#define IDS_SOUND_COUNTDOWN2 29002
#define IDS_SOUND_COUNTDOWN3 29003
#define IDS_SOUND_COUNTDOWN4 29004
#define IDS_SOUND_COUNTDOWN5 29005
#define IDS_SOUND_COUNTDOWN6 29006
#define IDS_SOUND_CALL_PLAYER 29012
#endif
// ---- end of game sounds ----
