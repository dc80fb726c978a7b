/*
 * Paints the info panel and links the portable game state to the Windows application. The core
 * plans positions and values from its snapshot, and the drawing methods here carry that plan out
 * with the info picture and bitmaps borrowed from the skin engine. LoadSkinBitmaps has to run
 * before numbers and the banker label can appear; missing bitmaps are simply not drawn. The
 * application, table view and screen height are reached through virtual methods, so a derived
 * class can replace them.
 */
#include "game_state.h"

#include "game_draw.h"
#include "kobu_app.h"
#include "main_frame.h"
#include "table_paint.h"
#include "table_view.h"

#include <cstdio>

namespace {

std::string ModuleFolder()
{
    char path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    size_t slash = folder.find_last_of("\\/");
    // The last separator is kept because the picture's path format adds none. If the call fails, n
    // is 0 and the folder is empty.
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

const char* const kDigitStripNames[DIGIT_STRIP_COUNT] = {"num1", "num2", "num3"};
constexpr const char* kBankerLabelName = "bmpZhuangXian";

}  // namespace

CGameState::CGameState()
{
    LoadInfoPicture(ModuleFolder().c_str());
}

BOOL CGameState::LoadInfoPicture(const char* programFolder)
{
    char path[MAX_PATH + 32];
    std::snprintf(path, sizeof path, kInfoPictureFormat, programFolder ? programFolder : "");
    return m_info.LoadFile(path) ? TRUE : FALSE;
}

HBITMAP CGameState::FetchSkinBitmap(const char* name)
{
    CKobuApp* app = GetKobuApp();
    return app ? app->GetGameSkinManager().GetEngine().GetBitmapRes(name) : nullptr;
}

CTableView* CGameState::GetTableView()
{
    CKobuApp* app = GetKobuApp();
    // The cast gives null while the main window is absent or of another class, so callers must
    // test the result.
    CMainFrame* frame = app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
    return frame ? frame->GetGameTableView() : nullptr;
}

BOOL CGameState::IsLookerOn()
{
    CKobuApp* app = GetKobuApp();
    return app ? app->IsLookerOnMode() : FALSE;
}

int CGameState::GetScreenHeight()
{
    return ::GetSystemMetrics(SM_CYSCREEN);
}

void CGameState::LoadSkinBitmaps()
{
    // The core adjusts its zero level and call count first, so the snapshot should be loaded
    // before this call.
    PrepareForEntry();
    for (int i = 0; i < DIGIT_STRIP_COUNT; ++i) {
        m_digits[i] = FetchSkinBitmap(kDigitStripNames[i]);
    }
    m_bankerLabel = FetchSkinBitmap(kBankerLabelName);
}

HBITMAP CGameState::GetDigitStrip(int index) const
{
    // The index is mapped into 0..2 first, so the array is never read outside its bounds.
    return m_digits[NumberStripIndex(index)];
}

void CGameState::DrawNumber(CDC* dc, int x, int y, int value, BOOL levelMode, int strip)
{
    HBITMAP bitmap = GetDigitStrip(strip);
    if (!dc || !bitmap) {
        return;
    }
    CDC source;
    if (!source.CreateCompatibleDC(dc)) {
        return;
    }
    // The bitmap belongs to the skin engine, so it is selected out again before the temporary DC
    // goes away.
    HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), bitmap);
    for (const GlyphPlace& g : PlanNumberGlyphs(value, levelMode != FALSE, x, y)) {
        // Glyphs lie side by side in the strip, so glyph 3 starts at 3 * GLYPH_WIDTH; key-coloured
        // pixels are left out.
        BlitTransparent(dc, g.X, g.Y, GLYPH_WIDTH, GLYPH_HEIGHT, &source, g.Glyph * GLYPH_WIDTH, 0, SKIN_KEY_COLOUR);
    }
    ::SelectObject(source.GetSafeHdc(), old);
}

void CGameState::DrawInfoPanel(CDC* dc)
{
    if (!dc) {
        return;
    }
    const InfoPanelPlan plan = PlanInfoPanel(GetScreenHeight());
    // The picture goes down first, as the score is drawn over it.
    m_info.Draw(dc->GetSafeHdc(), plan.PictureX, plan.PictureY, plan.PictureW, plan.PictureH);
    if (plan.BaseScore.Shown) {
        DrawNumber(dc, plan.BaseScore.X, plan.BaseScore.Y, plan.BaseScore.Value, FALSE, plan.BaseScore.Strip);
    }
    if (m_bankerLabel) {
        BlitTransparentBitmap(dc, plan.LabelX, plan.LabelY, plan.LabelW, plan.LabelH,
                              CBitmap::FromHandle(m_bankerLabel), 0, 0, SKIN_KEY_COLOUR);
    }
    for (const InfoPanelNumber* level : {&plan.BankerLevel, &plan.OtherLevel}) {
        if (level->Shown) {
            DrawNumber(dc, level->X, level->Y, level->Value, TRUE, level->Strip);
        }
    }
    if (plan.CallCopies > 0) {
        if (CTableView* table = GetTableView()) {
            // Faces are 16 wide but 14 apart, so each covers the last 2 columns of the one before;
            // the order decides which is on top.
            for (int i = 0; i < plan.CallCopies; ++i) {
                table->DrawSmallCallFace(dc, plan.CallImage, plan.CallX[i], plan.CallY, plan.CallW, plan.CallH);
            }
        }
    }
}

void CGameState::RedrawInfoPanel()
{
    CTableView* table = GetTableView();
    // Without a window there is nothing to paint; the state itself is already current for the next
    // paint.
    if (!table || !table->GetSafeHwnd()) {
        return;
    }
    CRect panel(0, 0, INFO_PANEL_RIGHT, INFO_PANEL_BOTTOM);
    RepaintTableRect(*table, panel, [this](CDC* dc) { DrawInfoPanel(dc); });
}

void CGameState::AutoHostOnTimeout()
{
    // The core decides and counts the time-out; the view changes to hosted mode only when it
    // agrees.
    if (!CGameStateCore::AutoHostOnTimeout(IsLookerOn() != FALSE)) {
        return;
    }
    if (CTableView* table = GetTableView()) {
        table->OnHostOn();
    }
}
