// The test resource script as the program gets it: the GBK dialog, form and
// menu texts arrive as the right UTF-16, and the templates make windows.
#include "mfc/winsys.h"
#include "mfc_test_res.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected texts as UTF-16 code points, independent of any charset the
// compiler or windres use.
const wchar_t kCaption[] = L"\u6d4b\u8bd5\u5bf9\u8bdd\u6846";     // 测试对话框
// Ends in the full-width colon U+FF1A, not the ASCII one, so a text with a plain colon would not
// match.
const wchar_t kStaticText[] = L"\u73a9\u5bb6\u540d\u5b57\uff1a";  // 玩家名字：
const wchar_t kOk[] = L"\u786e\u5b9a";                            // 确定
const wchar_t kFontFace[] = L"\u5b8b\u4f53";                      // 宋体
const wchar_t kFormText[] = L"\u804a\u5929\u8bb0\u5f55";          // 聊天记录
// The ampersand marks the access key and is returned as part of the menu string, so the expected
// text keeps it.
const wchar_t kGameMenu[] = L"\u6e38\u620f(&G)";                  // 游戏(&G)
const wchar_t kOpenItem[] = L"\u6253\u5f00(&O)";                  // 打开(&O)

// TRUE on WM_INITDIALOG lets the system set the default focus; FALSE for the rest leaves messages
// to the default dialog handling.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Returns a pointer into the module's own resource data, which the caller must not free. size is
// written only once the resource is found, so callers set it to 0 first.
const DLGTEMPLATE* LoadTemplate(int id, DWORD* size)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), RT_DIALOG);
    if (!found) {
        return nullptr;
    }
    *size = SizeofResource(instance, found);
    HGLOBAL loaded = LoadResource(instance, found);
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

std::wstring TextOf(HWND window)
{
    // The zeroed buffer gives an empty string when the window has no text or the handle is null,
    // so a missing control fails the comparison instead of crashing. Longer texts are cut at 255
    // characters.
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Classic and extended templates start differently; the style word is
// where the extended one keeps it.
DWORD TemplateStyle(const DLGTEMPLATE* dialog)
{
    // The second word tells the layouts apart: it is the signature in an extended template and the
    // high half of the style in a classic one.
    const WORD* words = reinterpret_cast<const WORD*>(dialog);
    const WORD kExtendedSignature = 0xFFFF;
    // The extended style also comes before it: 2 + 2 + 4 + 4 bytes make 12.
    const size_t kExtendedStyleOffset = 12;  // dlgVer, signature, helpID
    if (words[1] == kExtendedSignature) {
        DWORD style;
        // Copied bytewise because the classic struct has no field for the style at this offset.
        memcpy(&style, reinterpret_cast<const char*>(dialog) + kExtendedStyleOffset, sizeof(style));
        return style;
    }
    return dialog->style;
}

}  // namespace

TEST(Resources, DialogTemplateGivesGbkTextsAsUtf16)
{
    DWORD size = 0;
    const DLGTEMPLATE* dialog = LoadTemplate(IDD_MFC_TEST_DIALOG, &size);
    ASSERT_NE(dialog, nullptr);
    EXPECT_GT(size, sizeof(DLGTEMPLATE));
    // Reads the count where the classic layout has it, at byte 8, so the test resource must stay a
    // classic template. The three controls are the edit, the static text and the button.
    EXPECT_EQ(dialog->cdit, 3);
    EXPECT_TRUE(TemplateStyle(dialog) & WS_CAPTION);

    // Creates a modeless dialog, so the call returns at once and the test must destroy the window
    // itself.
    HWND window = CreateDialogIndirectParamW(GetModuleHandleA(nullptr), dialog, nullptr, QuietDialogProc, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(window), kCaption);
    EXPECT_EQ(TextOf(GetDlgItem(window, IDC_MFC_TEST_STATIC)), kStaticText);
    EXPECT_EQ(TextOf(GetDlgItem(window, IDOK)), kOk);
    HWND edit = GetDlgItem(window, IDC_MFC_TEST_EDIT);
    ASSERT_NE(edit, nullptr);
    char className[32] = {};
    GetClassNameA(edit, className, sizeof(className));
    EXPECT_STRCASEEQ(className, "Edit");

    // The narrow caption is the same text in the ANSI code page (GBK).
    char narrow[64] = {};
    GetWindowTextA(window, narrow, sizeof(narrow));
    EXPECT_STREQ(narrow, "测试对话框");

    // The dialog font is the one the template names.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a window using the system font, so a dialog that was given no font
    // stops here.
    ASSERT_NE(font, nullptr);
    LOGFONTW face = {};
    ASSERT_GT(GetObjectW(font, sizeof(face), &face), 0);
    EXPECT_STREQ(face.lfFaceName, kFontFace);

    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Lets pending paint messages run before the picture is taken.
    YatPumpMessages(300);
    EXPECT_TRUE(YatSaveWindowShot(window, "mfc_test_dialog.png"));
    DestroyWindow(window);
}

TEST(Resources, FormTemplateIsAChildWithoutFrame)
{
    DWORD size = 0;
    const DLGTEMPLATE* form = LoadTemplate(IDD_MFC_TEST_FORM, &size);
    ASSERT_NE(form, nullptr);
    DWORD style = TemplateStyle(form);
    EXPECT_TRUE(style & WS_CHILD);
    // Fails if even one of these bits is set.
    EXPECT_FALSE(style & (WS_POPUP | WS_BORDER | WS_CAPTION | WS_THICKFRAME));

    // The form has the child style and cannot be created without a parent; this popup serves as
    // one and is never shown.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 10, 10, 420, 300, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    HWND window = CreateDialogIndirectParamW(GetModuleHandleA(nullptr), form, parent, QuietDialogProc, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsChild(parent, window));
    EXPECT_EQ(GetParent(window), parent);
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The window rectangle is in screen coordinates, so its width is a difference; the client
    // rectangle starts at 0, so right is already the width. They agree only if no border takes up
    // space.
    EXPECT_EQ(outer.right - outer.left, client.right);  // no frame
    EXPECT_EQ(TextOf(GetDlgItem(window, IDC_MFC_TEST_FORM_TEXT)), kFormText);
    EXPECT_NE(GetDlgItem(window, IDC_MFC_TEST_FORM_LIST), nullptr);
    // Destroys the form along with its parent.
    DestroyWindow(parent);
}

TEST(Resources, MenuLoadsWithGbkItems)
{
    HMENU menu = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(IDR_MFC_TEST_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    wchar_t text[64] = {};
    GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, kGameMenu);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    // The separator counts as an item, which puts the exit command at position 2.
    ASSERT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(ID_MFC_TEST_OPEN));
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(popup, 2), static_cast<UINT>(ID_MFC_TEST_EXIT));
    // Looks the item up by its command id this time, and overwrites the pop-up title in the same
    // buffer.
    GetMenuStringW(popup, ID_MFC_TEST_OPEN, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, kOpenItem);
    // The menu is attached to no window, so it must be freed here; its pop-up goes with it.
    DestroyMenu(menu);
}
