// The table's sounds (WAV resources of type "SOUND") and the playback modes
// that the application's PlayGameSound takes: 1 and 5 asynchronous, 21
// asynchronous without cutting a sound that plays, 4 to the end.
#pragma once

#include "yat_types.h"

enum : UINT {
    SOUND_DEAL = 2000,
    SOUND_PLAY = 2001,
    SOUND_DEAL_CALLABLE = 2003,
    SOUND_CALL_SHOWN = 2004,
    SOUND_REFUSED = 2005,
    SOUND_TRICK_CLEAR = 2006,
    SOUND_FLY = 2007,
    SOUND_TRUMP_DECIDED = 2008,
    SOUND_BOTTOM = 2009,
    SOUND_TRICK_WON = 2011,
    SOUND_PLAY_RED_FIVE = 2015,
    SOUND_RED_FIVE_SEEN = 2018,
    SOUND_COUNTDOWN0 = 29000,  // 29000 + seconds left, 0..6
    SOUND_CLICK = 29010,
};

enum : DWORD {
    SOUND_MODE_ASYNC = 1,
    SOUND_MODE_SYNC = 4,
    SOUND_MODE_ASYNC_MEMORY = 5,
    SOUND_MODE_NOSTOP = 21,
};
