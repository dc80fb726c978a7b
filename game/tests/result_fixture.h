// A hand's result as the rules engine builds it, and the names the result
// texts of the tests use.
#pragma once

#include "game_result.h"
#include "hand_result_core.h"

// Players 东风, 南风, 西风, 北风 by chair; seats "[左]南风" .. "[下]东风".
ResultNames TestResultNames();
// A hand played out on a fixture table (everyone passes, the banker
// buries, automatic plays) and its result record: false (the record
// zeroed) when a step fails.
bool PlayHandResult(uint32_t seed, GameResultInfo& r);
