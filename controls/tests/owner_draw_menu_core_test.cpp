// The owner-draw menu's portable core: the menu template reader, loading,
// editing with one record per item, shortcut alignment with a fixed-width
// measurer, the item geometry and the colour arithmetic. The system menu is
// a recorded one (CFakeMenu): its items keep the data they were given, so a
// test sees whether every item still points at its own live record.
#include "menu_item_layout.h"
#include "menu_template.h"
#include "owner_draw_menu_core.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Bookkeeping shared by all the fake menus of a test: RecordAdded and RecordFreed keep this set
// equal to the records in existence, while the two counters count finished CFakeMenu objects and
// released image lists. A leaked record shows as a set that is too large.
std::set<const CMenuItemData*> g_liveRecords;
int g_destroyedMenus = 0;
int g_freedImageLists = 0;

// The handle is ignored because the tests pass made-up numbers, which must never reach a real
// image list function.
void FreeImageList(HIMAGELIST)
{
    ++g_freedImageLists;
}

HIMAGELIST FakeImageList(uintptr_t n)
{
    return reinterpret_cast<HIMAGELIST>(n);
}

// ASCII 6 pixels, everything else 12.
class CFixedMeasurer : public CMenuTextMeasurer {
public:
    int TextWidth(const std::wstring& text) override
    {
        int width = 0;
        for (wchar_t c : text) {
            // For example, L"详细信息 " is 4 * 12 + 6 = 54 pixels wide.
            width += c < 0x80 ? 6 : 12;
        }
        return width;
    }
};

struct FakeItem {
    UINT flags;
    UINT_PTR id;
    const CMenuItemData* data;
    std::wstring text;  // a plain item's text
};

// Stands in for the system menu: the core calls the protected overrides, and they record the
// flags, id and data in items for the tests to read. The overrides refuse bad positions
// themselves, so the core's handling of a failing system call can be exercised as well.
class CFakeMenu : public COwnerDrawMenuCore {
public:
    static std::map<UINT_PTR, CFakeMenu*>& Menus()
    {
        // A function-local static is built on first use, so it exists before the first menu
        // registers itself.
        static std::map<UINT_PTR, CFakeMenu*> menus;
        return menus;
    }

    CFakeMenu()
    {
        static UINT_PTR next = 0x10000;
        // The first handle is 0x10010 and they grow by 0x10. Template ids are 16-bit, so a handle
        // can't be equal to one of them.
        handle = next += 0x10;
        Menus()[handle] = this;
    }
    ~CFakeMenu() override
    {
        // This has to run here and not be left to the base destructor: by then the virtual calls
        // would no longer reach this class's MenuRemove and RecordFreed, and the record would stay
        // in g_liveRecords.
        DestroyItems();
        Menus().erase(handle);
        ++g_destroyedMenus;
    }

    // Every item of this level has its own live record, in order.
    bool Consistent() const
    {
        // Equal counts come first, so that the loop below compares records one to one and an extra
        // record without an item is noticed too.
        if (static_cast<int>(items.size()) != GetRecordCount()) {
            return false;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            // Comparing addresses catches items that swapped or share records; the live set
            // catches an item still pointing at a freed one.
            if (items[i].data != GetRecord(static_cast<int>(i)) || !g_liveRecords.count(items[i].data)) {
                return false;
            }
        }
        return true;
    }
    // The question mark tells a missing record apart from a record with an empty text.
    std::wstring Text(int i) const { return GetRecord(i) ? GetRecord(i)->m_text : L"?"; }

    UINT_PTR handle;
    std::vector<FakeItem> items;
    bool refuseInsert = false;
    // -1 sets no limit. With 1, the first call succeeds and lowers it to 0, and the second call
    // returns null.
    int failNewSubAfter = -1;  // sub-menus made before NewSubMenu fails
    int iconCopies = 0;

protected:
    BOOL MenuAppend(UINT flags, UINT_PTR id, CMenuItemData* data) override
    {
        items.push_back({flags, id, data, L""});
        return TRUE;
    }
    BOOL MenuInsert(UINT position, UINT flags, UINT_PTR id, CMenuItemData* data) override
    {
        // Only insertion by position is accepted, so the core must have turned a command into a
        // menu and a position before it calls this.
        if (refuseInsert || !(flags & kMenuByPosition)) {
            return FALSE;
        }
        // A position past the end is clamped: (UINT)-1 becomes items.size(), which appends.
        items.insert(items.begin() + std::min<size_t>(position, items.size()), {flags, id, data, L""});
        return TRUE;
    }
    BOOL MenuModify(UINT position, UINT flags, UINT_PTR id, CMenuItemData* data) override
    {
        if (!(flags & kMenuByPosition) || position >= items.size()) {
            return FALSE;
        }
        // The whole entry is replaced, so a plain text set earlier is lost and the data becomes
        // the new record.
        items[position] = {flags, id, data, L""};
        return TRUE;
    }
    BOOL MenuSetText(UINT position, UINT flags, UINT_PTR id, const std::wstring& text) override
    {
        if (position >= items.size()) {
            return FALSE;
        }
        // The null data marks a plain item that the system draws itself; a record attached before
        // is no longer reachable from the item.
        items[position] = {flags, id, nullptr, text};
        return TRUE;
    }
    BOOL MenuRemove(UINT item, UINT flags) override
    {
        if (flags & kMenuByPosition) {
            if (item >= items.size()) {
                return FALSE;
            }
            items.erase(items.begin() + item);
            return TRUE;
        }
        // By command, the first match on this level goes. There is no descent into sub-menus, so
        // the core has to find the right level itself.
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].id == item) {
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                return TRUE;
            }
        }
        return FALSE;
    }
    UINT_PTR MenuHandle() const override { return handle; }
    // The caller owns the new menu. Its own failNewSubAfter starts at -1, so a limit set on one
    // menu does not pass on to those it makes.
    std::unique_ptr<COwnerDrawMenuCore> NewSubMenu() override
    {
        if (failNewSubAfter == 0) {
            return nullptr;
        }
        if (failNewSubAfter > 0) {
            --failNewSubAfter;
        }
        return std::make_unique<CFakeMenu>();
    }
    COwnerDrawMenuCore* ForeignSubMenu(UINT_PTR h) override
    {
        // The pointer found is only lent: the menu belongs to whoever created it, and its
        // destructor takes it out of the map.
        auto it = Menus().find(h);
        return it == Menus().end() ? nullptr : it->second;
    }
    BOOL CopyIcon(CMenuItemData& record, HIMAGELIST list, int index) override
    {
        ++iconCopies;
        // Nothing is copied: the caller's number is wrapped with FreeImageList as its deleter, so
        // each record that gives up its list adds one to g_freedImageLists.
        record.m_imageList = CMenuImageList(list, &FreeImageList);
        return TRUE;
    }
    void RecordAdded(CMenuItemData* record) override { g_liveRecords.insert(record); }
    void RecordFreed(CMenuItemData* record) override { g_liveRecords.erase(record); }
};

CFakeMenu* Sub(COwnerDrawMenuCore& menu, int position)
{
    // The downcast holds because both sources of sub-menus, NewSubMenu and ForeignSubMenu, yield
    // CFakeMenu objects. A null result passes through unchanged.
    return static_cast<CFakeMenu*>(menu.GetSubMenuCore(position));
}

// Template bytes: header (version 0, offset), then the items.
class TemplateBytes {
public:
    // The offset counts the bytes between the header and the first item. They are filled with
    // 0xEE, so a reader that did not skip them would take 0xEEEE for the first flags.
    explicit TemplateBytes(WORD version = 0, WORD offset = 0)
    {
        Word(version);
        Word(offset);
        bytes.resize(bytes.size() + offset, 0xEE);
    }
    TemplateBytes& Item(WORD flags, WORD id, const std::wstring& text)
    {
        Word(flags);
        // A pop-up entry has no id word: its text follows the flags directly.
        if (!(flags & kMenuPopup)) {
            Word(id);
        }
        for (wchar_t c : text) {
            Word(static_cast<WORD>(c));
        }
        Word(0);
        return *this;
    }
    // The items written after a pop-up belong to its level, until one that carries kMenuEnd closes
    // it.
    TemplateBytes& Popup(WORD flags, const std::wstring& text) { return Item(flags | kMenuPopup, 0, text); }
    void Word(WORD w)
    {
        // The low byte goes first, as in a menu resource, whatever the byte order of the machine.
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    std::vector<uint8_t> bytes;
};

// Menu 130's shape: one pop-up holding commands, separators, a nested
// pop-up and texts with shortcuts.
TemplateBytes PlayerMenu()
{
    TemplateBytes t;
    // kMenuEnd closes the levels from the inside out: 1911 ends the nested one, 1905 the pop-up's,
    // and the flag on the pop-up itself marks it as the last entry of the top level. Loaded, this
    // gives records at three levels: 1, 6 and 2.
    t.Popup(kMenuEnd, L"菜单")
        .Item(0, 1900, L"hello")
        .Item(0, 0, L"")
        .Item(0, 1901, L"详细信息\tCtrl+D")
        .Item(kMenuGrayed, 1902, L"级别\tF2")
        .Popup(0, L"更多")
        .Item(0, 1910, L"ab\tX")
        .Item(kMenuEnd, 1911, L"abcdef")
        .Item(kMenuEnd, 1905, L"呼叫玩家");
    return t;
}

class MenuCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive a test, and the menus of the previous fixture are destroyed after
        // its last check, which still changes the counters.
        g_liveRecords.clear();
        g_destroyedMenus = 0;
        g_freedImageLists = 0;
    }
    // Loads PlayerMenu into top; popup is its one sub-menu.
    void Load()
    {
        std::vector<CMenuTemplateItem> items;
        TemplateBytes t = PlayerMenu();
        ASSERT_TRUE(ParseMenuTemplate(t.bytes.data(), t.bytes.size(), items));
        ASSERT_TRUE(top.BuildFromTemplate(items, measurer));
        // popup is a borrowed pointer into top; it dangles once top's items are destroyed or the
        // pop-up is removed.
        popup = Sub(top, 0);
        ASSERT_NE(popup, nullptr);
    }

    CFixedMeasurer measurer;
    CFakeMenu top;
    CFakeMenu* popup = nullptr;
};

// ---- template reader

TEST(MenuTemplate, ReadsNestedLevelsInOrder)
{
    TemplateBytes t(0, 2);  // two bytes of padding before the items
    t.Popup(0, L"文件")
        .Item(0, 10, L"打开\tCtrl+O")
        .Popup(kMenuEnd, L"最近")
        .Item(kMenuEnd, 11, L"a")
        .Popup(kMenuEnd, L"帮助")
        .Item(kMenuEnd | kMenuGrayed, 12, L"");
    t.Word(0x1234);  // after the outermost level: not read
    std::vector<CMenuTemplateItem> items;
    ASSERT_TRUE(ParseMenuTemplate(t.bytes.data(), t.bytes.size(), items));
    // The result is one flat list in template order; the nesting is expressed only by the pop-up
    // and end flags.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].flags, kMenuPopup);
    EXPECT_EQ(items[0].text, L"文件");
    EXPECT_EQ(items[1].id, 10);
    EXPECT_EQ(items[1].text, L"打开\tCtrl+O");
    EXPECT_EQ(items[2].flags, kMenuPopup | kMenuEnd);
    // The template stores no id for a pop-up, so the reader reports 0.
    EXPECT_EQ(items[2].id, 0);
    EXPECT_EQ(items[3].id, 11);
    EXPECT_EQ(items[4].text, L"帮助");
    EXPECT_EQ(items[5].flags, kMenuEnd | kMenuGrayed);
    EXPECT_EQ(items[5].id, 12);
    EXPECT_TRUE(items[5].text.empty());
}

TEST(MenuTemplate, RefusesDamagedTemplates)
{
    TemplateBytes whole = PlayerMenu();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The hand-written bytes begin with the four-byte header. In the offset case, 9 bytes are to
    // be skipped but only 6 follow. The last two cases are complete items whose level lacks a
    // closing kMenuEnd, so the reader runs out of data.
    std::vector<Case> cases = {
        {"empty", {}},
        {"half a header", {0, 0, 0}},
        {"header only", {0, 0, 0, 0}},
        {"menu-ex version", TemplateBytes(1, 0).Item(kMenuEnd, 1, L"x").bytes},
        {"offset past the end", {0, 0, 9, 0, 0x80, 0, 1, 0, 0, 0}},
        {"flags cut", {0, 0, 0, 0, 0x80}},
        {"id cut", {0, 0, 0, 0, 0x80, 0, 1}},
        {"text without its NUL", {0, 0, 0, 0, 0x80, 0, 1, 0, 'a', 0, 'b'}},
        {"outer level never ends", TemplateBytes().Item(0, 1, L"x").Item(0, 2, L"y").bytes},
        {"pop-up level never ends", TemplateBytes().Popup(kMenuEnd, L"p").Item(0, 1, L"x").bytes},
    };
    // Every cut of a good template short of its last byte is refused too.
    for (size_t n = 0; n + 1 < whole.bytes.size(); ++n) {
        cases.push_back({"cut", std::vector<uint8_t>(whole.bytes.begin(), whole.bytes.begin() + n)});
    }
    for (const Case& c : cases) {
        // The list starts with one element, so that the check below proves a refusal empties it.
        std::vector<CMenuTemplateItem> items(1);
        EXPECT_FALSE(ParseMenuTemplate(c.bytes.data(), c.bytes.size(), items)) << c.name << " " << c.bytes.size();
        EXPECT_TRUE(items.empty()) << c.name;
    }
    std::vector<CMenuTemplateItem> items;
    EXPECT_FALSE(ParseMenuTemplate(nullptr, 8, items));
    // The uncut template is accepted, so the refusals above come from the cuts and not from its
    // content.
    EXPECT_TRUE(ParseMenuTemplate(whole.bytes.data(), whole.bytes.size(), items));
}

// ---- loading

TEST_F(MenuCoreTest, LoadingMakesEverySubMenuItemOwnerDrawn)
{
    Load();
    // The top level: one plain pop-up item with the sub-menu's handle.
    ASSERT_EQ(top.items.size(), 1u);
    EXPECT_EQ(top.items[0].flags, kMenuByPosition | kMenuPopup);
    EXPECT_EQ(top.items[0].id, popup->handle);
    // MenuSetText is the one hook that stores a text and null data, so these values show that the
    // top level went through it.
    EXPECT_EQ(top.items[0].data, nullptr);
    EXPECT_EQ(top.items[0].text, L"菜单");
    // 0x410 is kMenuByPosition (0x400) with kMenuPopup (0x10), the same flags the system item
    // received.
    EXPECT_EQ(top.GetRecord(0)->m_flags, 0x410u);

    ASSERT_TRUE(popup->Consistent());
    ASSERT_EQ(popup->items.size(), 6u);
    for (const FakeItem& item : popup->items) {
        EXPECT_NE(item.flags & kMenuOwnerDraw, 0u);
        // kMenuEnd only has a meaning in the template and must not reach the system menu.
        EXPECT_EQ(item.flags & kMenuEnd, 0u);
    }
    // In the template this was an ordinary entry with id 0 and no text; loading turned it into a
    // separator.
    EXPECT_EQ(popup->items[1].flags, kMenuSeparator | kMenuOwnerDraw);
    EXPECT_EQ(popup->items[1].id, 0u);
    EXPECT_EQ(popup->items[3].flags, kMenuGrayed | kMenuOwnerDraw);
    EXPECT_EQ(popup->items[3].id, 1902u);
    // -1 in both fields means that the item has no image.
    EXPECT_EQ(popup->GetRecord(3)->m_imageSource, -1);
    EXPECT_EQ(popup->GetRecord(3)->m_imageIndex, -1);
    CFakeMenu* nested = Sub(*popup, 4);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(popup->items[4].flags, kMenuPopup | kMenuOwnerDraw);
    // A pop-up item carries its sub-menu's handle where a command carries its id.
    EXPECT_EQ(popup->items[4].id, nested->handle);
    EXPECT_TRUE(nested->Consistent());
    EXPECT_EQ(nested->items.size(), 2u);
    EXPECT_EQ(popup->Text(5), L"呼叫玩家");
    EXPECT_EQ(top.GetSubMenuCount(), 1u);
    EXPECT_EQ(popup->GetSubMenuCount(), 1u);
}

TEST_F(MenuCoreTest, LoadingAlignsEachLevelsShortcuts)
{
    Load();
    // The pop-up's widest first part plus a blank: "详细信息 " = 54 pixels.
    EXPECT_EQ(popup->Text(0), L"hello");  // no tab: not changed
    EXPECT_EQ(popup->Text(2), L"详细信息 \tCtrl+D");
    // "级别" is 24 pixels wide, so (54 - 24) / 6 = 5 blanks are added before the tab.
    EXPECT_EQ(popup->Text(3), L"级别     \tF2");
    // The nested level on its own: "abcdef " = 42 pixels.
    CFakeMenu* nested = Sub(*popup, 4);
    // The widest text, "abcdef", has no tab itself but still sets the column: 36 + 6 = 42, and
    // "ab" needs (42 - 12) / 6 = 5 blanks.
    EXPECT_EQ(nested->Text(0), L"ab     \tX");
    EXPECT_EQ(nested->Text(1), L"abcdef");
    // Five blanks reach the column exactly (24 + 30 = 54) and four stop at 48, so the padding is
    // the shortest that is enough.
    EXPECT_GE(measurer.TextWidth(L"级别     "), 54);
    EXPECT_LT(measurer.TextWidth(L"级别    "), 54);
}

TEST_F(MenuCoreTest, AlignmentKeepsWhatFollowsTheFirstTab)
{
    top.AppendItem(L"a\tb\tc", 0, 1);
    top.AppendItem(L"abc\t", 0, 2);
    top.AppendItem(L"", 0, 0);
    // "a" is 6 pixels wide and gets three blanks to reach 24. "abc" gets one, although nothing
    // follows its tab, and the separator's empty text stays empty.
    top.AlignShortcuts(measurer);
    // Widest: "abc " = 24.
    EXPECT_EQ(top.Text(0), L"a   \tb\tc");
    EXPECT_EQ(top.Text(1), L"abc \t");
    EXPECT_EQ(top.Text(2), L"");
}

TEST_F(MenuCoreTest, AFailedLoadLeavesTheMenuEmpty)
{
    std::vector<CMenuTemplateItem> items;
    TemplateBytes t = PlayerMenu();
    ASSERT_TRUE(ParseMenuTemplate(t.bytes.data(), t.bytes.size(), items));
    // Only top has the limit, so the nested level fails because top makes the objects of all
    // levels during the build.
    top.failNewSubAfter = 1;  // the nested pop-up cannot be made
    EXPECT_FALSE(top.BuildFromTemplate(items, measurer));
    // The pop-up was already built when the failure came, so its records and its object have to be
    // undone again.
    EXPECT_EQ(top.GetRecordCount(), 0);
    EXPECT_EQ(top.GetSubMenuCount(), 0u);
    EXPECT_TRUE(g_liveRecords.empty());
    EXPECT_EQ(g_destroyedMenus, 1);  // the first pop-up's object
}

// ---- editing

TEST_F(MenuCoreTest, IdZeroAlwaysMakesASeparator)
{
    struct Case {
        UINT flags;
        UINT expected;
    };
    // 0x900 is kMenuSeparator (0x800) with kMenuOwnerDraw (0x100). Pop-up, checked and grayed bits
    // are dropped for a separator, while kMenuByPosition (0x400) stays, which gives 0xD00.
    const Case appends[] = {
        {0, 0x900},
        {kMenuPopup | kMenuChecked, 0x900},
        {kMenuByPosition | kMenuGrayed, 0xD00},
    };
    for (const Case& c : appends) {
        ASSERT_TRUE(top.AppendItem(L"x", c.flags, 0));
        EXPECT_EQ(top.items.back().flags, c.expected);
        EXPECT_TRUE(top.GetRecord(top.GetRecordCount() - 1)->IsSeparator());
    }
    ASSERT_TRUE(top.InsertItem(0, kMenuByPosition | kMenuPopup | kMenuChecked, 0, L"y"));
    EXPECT_EQ(top.items[0].flags, 0xD00u);
    // With id 0 the pop-up flag is ignored, so no sub-menu is looked up or counted.
    EXPECT_EQ(top.GetSubMenuCount(), 0u);
    ASSERT_TRUE(top.AppendItem(L"cmd", kMenuChecked, 7));
    // A non-zero id keeps its state bits, here the check mark.
    EXPECT_EQ(top.items.back().flags, kMenuChecked | kMenuOwnerDraw);
    EXPECT_TRUE(top.Consistent());
}

TEST_F(MenuCoreTest, InsertsByPositionAndByCommand)
{
    Load();
    // -1 and a position past the end append.
    ASSERT_TRUE(popup->InsertItem(static_cast<UINT>(-1), kMenuByPosition, 2000, L"last"));
    EXPECT_EQ(popup->Text(6), L"last");
    ASSERT_TRUE(popup->InsertItem(99, kMenuByPosition, 2001, L"past"));
    EXPECT_EQ(popup->Text(7), L"past");
    // By command from the top: into the pop-up, before 1902.
    ASSERT_TRUE(top.InsertItem(1902, 0, 1904, L"", -1));
    EXPECT_EQ(popup->items[3].id, 1904u);
    EXPECT_EQ(popup->items[4].id, 1902u);
    // By command into the nested level.
    ASSERT_TRUE(top.InsertItem(1911, 0, 1912, L"n"));
    // The insertion before 1902 moved the nested pop-up from position 4 to 5.
    EXPECT_EQ(Sub(*popup, 5)->items[1].id, 1912u);
    EXPECT_TRUE(popup->Consistent());
    EXPECT_TRUE(Sub(*popup, 5)->Consistent());

    // An absent command, a refused insert and a toolbar image: nothing added.
    size_t live = g_liveRecords.size();
    EXPECT_FALSE(top.InsertItem(4242, 0, 1, L"x"));
    popup->refuseInsert = true;
    // The system's refusal must also leave no record behind, or the records and items would no
    // longer match by index.
    EXPECT_FALSE(popup->InsertItem(0, kMenuByPosition, 1, L"x"));
    popup->refuseInsert = false;
    EXPECT_FALSE(popup->InsertItem(0, kMenuByPosition, 1, L"x", 0));
    EXPECT_FALSE(popup->AppendItem(L"x", 0, 1, 3));
    EXPECT_EQ(g_liveRecords.size(), live);
    // The 6 loaded items, the two appended and the one inserted before 1902.
    EXPECT_EQ(popup->GetRecordCount(), 9);
    EXPECT_TRUE(popup->Consistent());
}

TEST_F(MenuCoreTest, RemovingAnItemFreesItsOwnRecord)
{
    // Two items of one command: removing the second keeps the first's record.
    top.AppendItem(L"first", 0, 5);
    top.AppendItem(L"other", 0, 6);
    top.AppendItem(L"second", 0, 5);
    top.AppendItem(L"", 0, 0);
    // Both ends carry command 5, so looking the record up by its id would free the wrong one; the
    // position decides.
    ASSERT_TRUE(top.RemoveItem(2, kMenuByPosition));
    EXPECT_TRUE(top.Consistent());
    EXPECT_EQ(top.Text(0), L"first");
    EXPECT_EQ(g_liveRecords.size(), 3u);
    // By command: the first item of the command, with its record.
    ASSERT_TRUE(top.RemoveItem(5, 0));
    EXPECT_TRUE(top.Consistent());
    EXPECT_EQ(top.Text(0), L"other");
    // The separator by position.
    ASSERT_TRUE(top.RemoveItem(1, kMenuByPosition));
    // The items left were "other" and the separator, so position 1 is the separator and one record
    // remains.
    EXPECT_TRUE(top.Consistent());
    EXPECT_EQ(g_liveRecords.size(), 1u);
    // Nothing there: the system's answer, no record touched.
    EXPECT_FALSE(top.RemoveItem(5, 0));
    EXPECT_FALSE(top.RemoveItem(3, kMenuByPosition));
    EXPECT_EQ(g_liveRecords.size(), 1u);
}

TEST_F(MenuCoreTest, RemovingAPopupFreesItsSubMenu)
{
    Load();
    CFakeMenu* nested = Sub(*popup, 4);
    // The handle is saved first, because nested dangles after the removal.
    UINT_PTR nestedHandle = nested->handle;
    size_t live = g_liveRecords.size();
    ASSERT_TRUE(popup->RemoveItem(4, kMenuByPosition));
    // 9 records were live (1 + 6 + 2), so 6 remain.
    EXPECT_EQ(g_liveRecords.size(), live - 3);  // its item and the two inside
    EXPECT_EQ(g_destroyedMenus, 1);
    EXPECT_EQ(CFakeMenu::Menus().count(nestedHandle), 0u);
    EXPECT_EQ(popup->GetSubMenuCount(), 0u);
    EXPECT_TRUE(popup->Consistent());
    // The search must no longer enter the freed sub-menu, where 1910 was.
    EXPECT_EQ(popup->FindMenuOfCommand(1910, nullptr), nullptr);
    // Removing by command reaches into the pop-up from the top.
    ASSERT_TRUE(top.RemoveItem(1905, 0));
    EXPECT_EQ(popup->GetRecordCount(), 4);
    EXPECT_TRUE(popup->Consistent());
}

TEST_F(MenuCoreTest, ModifyingChangesEveryItemOfTheCommandAndNothingElse)
{
    Load();
    // 1901 also in the nested level, after the pop-up's own.
    ASSERT_TRUE(Sub(*popup, 4)->AppendItem(L"again", 0, 1901));
    CFakeMenu* nested = Sub(*popup, 4);

    // An absent command: FALSE, no record made, nothing changed.
    size_t live = g_liveRecords.size();
    int records = top.GetRecordCount();
    // The command is looked for before anything is created, so a miss costs neither a record nor
    // an icon copy.
    EXPECT_FALSE(top.ModifyItem(L"x", 4242, FakeImageList(0x700), 0));
    EXPECT_EQ(g_liveRecords.size(), live);
    EXPECT_EQ(top.GetRecordCount(), records);
    EXPECT_EQ(popup->iconCopies + nested->iconCopies, 0);

    // Both items get the text and an icon of their own.
    ASSERT_TRUE(top.ModifyItem(L"张三", 1901, FakeImageList(0x700), 0));
    EXPECT_EQ(popup->Text(2), L"张三");
    EXPECT_EQ(nested->Text(2), L"张三");
    EXPECT_EQ(popup->iconCopies, 1);
    EXPECT_EQ(nested->iconCopies, 1);
    for (const CMenuItemData* r : {popup->GetRecord(2), nested->GetRecord(2)}) {
        // Source 0 stands for an icon copied from the caller's image list, in contrast to -1 for
        // none.
        EXPECT_EQ(r->m_imageSource, 0);
        EXPECT_EQ(r->m_imageIndex, 0);
        EXPECT_EQ(r->m_flags & kMenuByPosition, 0u);
        EXPECT_NE(r->m_flags & kMenuOwnerDraw, 0u);
    }
    // Each system item has its own record as data, never a shared one.
    EXPECT_TRUE(popup->Consistent());
    EXPECT_TRUE(nested->Consistent());
    EXPECT_NE(popup->items[2].data, nested->items[2].data);

    // No text: the text stays; a negative index copies nothing.
    ASSERT_TRUE(top.ModifyItem(nullptr, 1901, FakeImageList(0x701), -1));
    EXPECT_EQ(popup->Text(2), L"张三");
    EXPECT_EQ(popup->iconCopies, 1);
    EXPECT_EQ(popup->GetRecord(2)->m_imageSource, 0);
    // No image list: the images go, with their lists.
    ASSERT_TRUE(top.ModifyItem(nullptr, 1901, nullptr, 0));
    EXPECT_EQ(popup->GetRecord(2)->m_imageSource, -1);
    EXPECT_EQ(nested->GetRecord(2)->m_imageIndex, -1);
    // One list for each of the two records. The count also shows that the call with the negative
    // index released nothing.
    EXPECT_EQ(g_freedImageLists, 2);
}

TEST_F(MenuCoreTest, ItemTextsChangeOnlyInTheRecords)
{
    Load();
    ASSERT_TRUE(top.SetItemText(1911, L"新", 0));
    CFakeMenu* nested = Sub(*popup, 4);
    EXPECT_EQ(nested->Text(1), L"新");
    // Going through MenuSetText would have filled this text and cleared the item's data, which
    // would end its owner drawing.
    EXPECT_EQ(nested->items[1].text, L"");  // the system item keeps its data
    ASSERT_TRUE(popup->SetItemText(5, nullptr, kMenuByPosition));
    EXPECT_EQ(popup->Text(5), L"");
    // With 6 items, position 6 is just past the end. Neither it nor -1 means "append" here, as
    // they do for InsertItem.
    EXPECT_FALSE(popup->SetItemText(6, L"past", kMenuByPosition));
    EXPECT_FALSE(popup->SetItemText(static_cast<UINT>(-1), L"past", kMenuByPosition));
    EXPECT_FALSE(top.SetItemText(4242, L"x", 0));
    EXPECT_EQ(popup->GetRecordCount(), 6);
}

TEST_F(MenuCoreTest, FindsDepthFirst)
{
    Load();
    CFakeMenu* nested = Sub(*popup, 4);
    // 1905 in the nested level too: found there before the later item.
    ASSERT_TRUE(nested->AppendItem(L"dup", 0, 1905));
    // 99 is a value the search can't produce here, so a position left unwritten would show.
    int position = 99;
    // The nested pop-up stands at position 4 and is searched completely before the pop-up's own
    // 1905 at position 5.
    EXPECT_EQ(top.FindMenuOfCommand(1905, &position), nested);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(top.FindMenuOfCommand(1902, &position), popup);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(top.FindMenuOfCommand(4242, &position), nullptr);
    // A failed search resets the position instead of keeping the 3 found before.
    EXPECT_EQ(position, -1);
    // A pop-up's handle is not a command.
    EXPECT_EQ(top.FindMenuOfCommand(static_cast<UINT>(nested->handle), &position), nullptr);
}

TEST_F(MenuCoreTest, TheBoldCommandHoldsInTheSubMenusToo)
{
    Load();
    top.SetBoldItem(1911);
    EXPECT_EQ(popup->GetBoldItem(), 1911u);
    EXPECT_EQ(Sub(*popup, 4)->GetBoldItem(), 1911u);
    // The setting travels down only: the nested level takes 1901, and the top keeps 1911.
    popup->SetBoldItem(1901);
    EXPECT_EQ(top.GetBoldItem(), 1911u);
    EXPECT_EQ(Sub(*popup, 4)->GetBoldItem(), 1901u);
}

TEST_F(MenuCoreTest, DestroyingFreesItsOwnAndSparesOthers)
{
    Load();
    // A pop-up added by handle stays its maker's.
    CFakeMenu foreign;
    ASSERT_TRUE(foreign.AppendItem(L"f", 0, 3000));
    ASSERT_TRUE(popup->AppendItem(L"外", kMenuPopup, foreign.handle));
    int position = -1;
    // The search follows the handle into a menu this one did not make.
    EXPECT_EQ(top.FindMenuOfCommand(3000, &position), &foreign);

    top.DestroyItems();
    EXPECT_EQ(g_destroyedMenus, 2);       // the loaded pop-up and its nested level
    // Freeing the pop-up's item for the foreign menu must not touch the records inside that menu.
    EXPECT_EQ(g_liveRecords.size(), 1u);  // the foreign menu's own record
    EXPECT_EQ(foreign.GetRecordCount(), 1);
    EXPECT_EQ(top.GetRecordCount(), 0);
    top.DestroyItems();  // a second time finds nothing
    EXPECT_EQ(g_destroyedMenus, 2);
}

TEST_F(MenuCoreTest, ADestroyedForeignPopupIsTakenOutOfTheMenuFirst)
{
    CFakeMenu foreign;
    ASSERT_TRUE(top.AppendItem(L"a", 0, 1));
    ASSERT_TRUE(top.AppendItem(L"外", kMenuPopup, foreign.handle));
    // A system menu destroys the sub-menus still attached to it, so the foreign pop-up's item has
    // to be taken out before the menu itself can go. The plain item needs no such step and stays
    // in the list.
    top.DestroyItems();
    ASSERT_EQ(top.items.size(), 1u);
    EXPECT_EQ(top.items[0].id, 1u);
}

// ---- geometry and colours

TEST(MenuItemLayout, CentresTallItems)
{
    struct Case {
        int height;
        int dy;
    };
    // The offset is half the height beyond 19, rounded down: 24 gives 5 / 2 = 2 and 25 gives 3. An
    // item lower than 19 gets 0, not a negative offset.
    for (Case c : {Case{19, 0}, Case{24, 2}, Case{25, 3}, Case{10, 0}, Case{20, 0}}) {
        CMenuItemLayout l(CRect(10, 100, 200, 100 + c.height), 16, 15);
        EXPECT_EQ(l.dy, c.dy) << c.height;
        EXPECT_EQ(l.imageBox, CRect(11, 101 + c.dy, 29, 118 + c.dy));
        EXPECT_EQ(l.outerImageBox, CRect(10, 100 + c.dy, 30, 119 + c.dy));
    }
    CMenuItemLayout l(CRect(10, 100, 200, 119), 16, 15);
    // The margin column is the image width plus 5, 10 + 16 + 5 = 31, and the text begins 4 pixels
    // after it.
    EXPECT_EQ(l.margin, CRect(10, 100, 31, 119));
    EXPECT_EQ(l.text, CRect(35, 101, 200, 118));
    EXPECT_EQ(l.flatImage, CPoint(13, 102));
    EXPECT_EQ(l.classicImage, CPoint(12, 102));
    EXPECT_EQ(l.flatCheckBox.Width(), 16);
    EXPECT_EQ(l.flatCheckBox.Height(), 16);
    // This box has the image's size, 16 x 15, while the flat one above is 16 pixels high as well.
    EXPECT_EQ(l.classicCheckBox, CRect(11, 102, 27, 117));
    EXPECT_EQ(l.classicBar, CRect(31, 100, 200, 119));
    // The flat separator starts 4 pixels right of the margin column.
    EXPECT_EQ(l.flatSeparator, CRect(35, 109, 200, 119));
    EXPECT_EQ(l.classicSeparator, CRect(10, 109, 200, 119));
}

TEST(MenuItemLayout, LightensTowardsWhite)
{
    struct Case {
        DWORD color;
        double factor;
        DWORD expected;
    };
    // Each channel moves towards 255 by the factor and is then cut to an integer: 10 + 245 * 0.85
    // = 218.25 gives 218, or 0xDA. A factor outside 0 to 1 returns the colour unchanged.
    const Case cases[] = {
        {0x000000, 0.7, 0xB2B2B2},   // 178.5 cut to 178
        {0x6A240A, 0.7, 0xD2BDB5},   // 10, 36, 106 -> 181, 189, 210
        {0x6A240A, 0.85, 0xE8DEDA},  // -> 218, 222, 232
        {0x123456, 1.0, 0xFFFFFF},  {0x123456, 0.0, 0x123456}, {0x123456, -0.5, 0x123456},
        {0x123456, 1.5, 0x123456},  {0xFFFFFF, 0.5, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LightenColor(c.color, c.factor), c.expected) << std::hex << c.color << " " << c.factor;
    }
}

TEST(MenuItemLayout, SplitsAtTheFirstAndLastTab)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* left;
        const wchar_t* right;
        bool hasTab;
    };
    // Only the parts before the first tab and after the last one are kept, so "middle" is dropped.
    // hasTab is what separates a lone tab from an empty text, as both parts are empty in either
    // case.
    const Case cases[] = {
        {L"name", L"name", L"", false},
        {L"name\tCtrl+N", L"name", L"Ctrl+N", true},
        {L"a\tmiddle\tz", L"a", L"z", true},
        {L"\t", L"", L"", true},
        {L"", L"", L"", false},
    };
    for (const Case& c : cases) {
        CMenuTextParts p = SplitMenuText(c.text);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.right, c.right);
        EXPECT_EQ(p.hasTab, c.hasTab);
    }
}

}  // namespace
