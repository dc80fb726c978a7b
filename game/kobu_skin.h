// CSkinManager: the game's skin reader. The framework's skin manager does
// all the work; the game adds nothing to it. Windows only.
#pragma once

#include "skin_manager.h"

class CSkinManager : public CGameSkinManager {
public:
    using CGameSkinManager::CGameSkinManager;
};
