// CGameChatView: the framework's chat pane, a form pane with the chat
// display (CChatRichEdit, form control 1005) on top, the input line (an
// editable drop-down list that keeps the lines sent) at the bottom and a
// square face button at its right that opens the face picker. It sends the
// user's lines and faces through the application's connection (one send per
// 2 seconds), echoes them, and writes the framework's standard lines. Every
// line reaches the display as markup through WM_CHAT_ADDTEXT. Other users'
// texts are markup too, shown with links off. The game's pane derives from
// it and gives the form template. Windows only.
#pragma once

#include "chat_lines.h"
#include "chatrichedit.h"
#include "game_face_wnd.h"
#include "game_form_view.h"
#include "hall_records.h"
#include "image_button.h"

#include "mfc/controls.h"
#include "mfc/gdi.h"

#include <cstdint>

constexpr int CHAT_INPUT_ID = 1;
constexpr int CHAT_FACE_BUTTON_ID = 2;
constexpr int CHAT_INPUT_LIST_HEIGHT = 200;
constexpr int CHAT_INPUT_DEFAULT_HEIGHT = 20;
constexpr int CHAT_PHRASE_LINE_SIZE = 1024;

class CGameChatView : public CGameFormView {
    DECLARE_DYNAMIC(CGameChatView)
public:
    explicit CGameChatView(UINT templateId);
    // The font goes; the picker, face button, input and display with it.
    ~CGameChatView() override;

    virtual void SendChatText();
    virtual void SendFace(int n);
    // A notice: links on and the 3000-twip cap while it is appended.
    virtual void ShowSystemMessage(const char* markup);
    virtual void OnLookerOnEnter(const GameUserInfo& user);
    // A record whose first int is the user id, read within length.
    virtual void OnLookerOnLeave(const uint8_t* record, int length);
    // A chat echo (ChatRecord) and a call echo (CallPlayerRecord), each
    // dropped when shorter than its record.
    virtual void OnUserChat(const uint8_t* record, int length);
    virtual void OnUserCall(const uint8_t* record, int length);
    virtual void SetMaxTextSize(int twips) { m_display.SetMaxFontSize(twips); }
    virtual void SetFaceButtonIcon(UINT iconId) { m_faceButton.SetIconResource(iconId, 0); }
    virtual void SetFaceDirectory(const char* folder);
    virtual void LoadPhraseFile(const char* path);
    virtual void EnableLinks(int flag);
    virtual void ShowFaceButton(int flag);
    virtual void CreateChatFont();
    virtual void CreateInputCombo();
    virtual void CreateFaceButton();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    CChatRichEdit& GetDisplay() { return m_display; }
    CComboBox& GetInput() { return m_input; }
    CImageButton& GetFaceButton() { return m_faceButton; }
    CGameFaceWnd& GetFacePicker() { return m_facePicker; }
    DWORD GetLastSendTime() const { return m_guard.GetLastSend(); }
    // What a click on a link run with this text opens: the run's stored
    // target, else the text itself, without white space at either end.
    CString GetLinkTarget(const char* text) const;

    int OnCreate(CREATESTRUCTA* cs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnInputEnter();
    void OnFaceButton();
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnClearChat(WPARAM wParam, LPARAM lParam);
    LRESULT OnAddChatText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetInputText(WPARAM wParam, LPARAM lParam);
    LRESULT OnFaceSelected(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkClick(WPARAM wParam, LPARAM lParam);

protected:
    // The system tick count; tests give their own clock.
    virtual DWORD GetNow() { return ::GetTickCount(); }
    // The last send time, shared by the lines and the faces.
    CChatFloodGuard& GetFloodGuard() { return m_guard; }
    // Sends markup to the pane itself, so that it is shown before the caller
    // goes on.
    void AddLine(const char* markup);
    void Layout(int width, int height);

private:
    CChatFloodGuard m_guard;
    int m_faceButtonShown = 1;
    CChatRichEdit m_display;
    int m_displayId = 1005;
    CComboBox m_input;
    CImageButton m_faceButton;
    CGameFaceWnd m_facePicker;
    CFont m_chatFont;

    DECLARE_MESSAGE_MAP()
};
