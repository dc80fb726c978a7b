#include "notify_sink.h"

#include "game_state_core.h"
#include "main_frame.h"
#include "records.h"
#include "table_view.h"

#include <cstring>

void CNotifySink::OnServerNotify(int type, const uint8_t* body, int length)
{
    switch (type) {
    case NTF_GAME_START:
        OnGameStart(body, length);
        break;
    default:
        CGameNotifySink::OnServerNotify(type, body, length);
        break;
    }
}

CTableView* CNotifySink::GetTableView()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    return frame ? frame->GetGameTableView() : nullptr;
}

void CNotifySink::OnGameStart(const uint8_t* body, int length)
{
    if (!body || length < static_cast<int>(sizeof(GameStartInfo)) || !m_gameState) {
        return;
    }
    GameStartInfo start;
    std::memcpy(&start, body, sizeof start);
    m_gameState->ApplyGameStart(&start);
    m_gameState->MarkGameStarted();
    if (CTableView* table = GetTableView()) {
        table->OnGameStart();
    }
}
