// The framework's Windows pieces under Wine: INI files through the system's
// profile functions, the adapter list and the machine id, the drawing
// helpers (into DIB sections, pixels checked, pictures saved) and the
// sound resources.
#include "framework_win_test_res.h"
#include "game_draw.h"
#include "game_settings.h"
#include "game_text.h"
#include "hall_handover.h"
#include "machine_id.h"
#include "profile_store.h"
#include "yat_util.h"

#include "mfc/winsys.h"
#include "test_scratch.h"
#include "yat_testimage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A failed open ends only this helper, because ASSERT_NE just returns from a void function; the
// calling test runs on without its file. Binary mode writes the \r\n of the texts unchanged.
void WriteFile(const std::string& path, const char* text)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f) << path;
    fputs(text, f);
    fclose(f);
}

// Reads in chunks of up to 512 bytes and appends by count. A file that cannot be opened gives an
// empty text, so a search in it simply finds nothing.
std::string ReadFile(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        return text;
    }
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
    }
    fclose(f);
    return text;
}

TEST(SystemProfile, ProxySectionOfARealFile)
{
    std::string dir = ScratchFolder("proxy");
    std::string ini = dir + "GameHall.ini";
    // The pwd value has 40 digits on purpose: the check below expects only its first 31 to arrive.
    // The Sock key is the one that comes back as Type.
    WriteFile(ini, "[PROXY]\r\nNeed=1\r\nPort=3128\r\nSock=4\r\nHost=proxy.example\r\nUser=用户\r\n"
                   "pwd=0123456789012345678901234567890123456789\r\n");
    ProxySettings s;
    ReadProxySettings(SystemProfile(), ini.c_str(), s);
    EXPECT_EQ(1, s.Need);
    EXPECT_EQ(3128, s.Port);
    EXPECT_EQ(4, s.Type);
    EXPECT_STREQ("proxy.example", s.Host);
    EXPECT_STREQ("用户", s.User);
    EXPECT_EQ(std::string("0123456789012345678901234567890"), s.Password) << "31 characters";

    // A file that does not exist is no error for the reader: every field checked here takes its
    // default, port 1080 and type 3 among them.
    ProxySettings missing;
    ReadProxySettings(SystemProfile(), (dir + "none.ini").c_str(), missing);
    EXPECT_EQ(0, missing.Need);
    EXPECT_EQ(1080, missing.Port);
    EXPECT_EQ(3, missing.Type);
    EXPECT_STREQ("", missing.Host);
}

TEST(SystemProfile, KeySetting)
{
    std::string ini = ScratchFolder("key") + "kobu.ini";
    // The first value has 32 hex digits, two for each of the 16 key bytes, so the last byte is
    // 0x0F. The second has four digits, enough for two bytes only, and must be refused.
    WriteFile(ini, "[SERVER]\r\nKey=000102030405060708090a0b0c0d0e0f\r\n[HALL]\r\nKey=0011\r\n");
    uint8_t key[16] = {};
    EXPECT_TRUE(ReadKeySetting(SystemProfile(), ini.c_str(), kMessageKeySection, kMessageKeyName, key));
    EXPECT_EQ(0x0F, key[15]);
    EXPECT_FALSE(ReadKeySetting(SystemProfile(), ini.c_str(), kHallKeySection, kHallKeyName, key));
}

TEST(MachineIni, InTheSystemFolder)
{
    char system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    EXPECT_EQ(CString(system) + "\\povk.ini", GetMachineIniPath());
}

TEST(MachineId, StoredIdThroughTheProfileFunctions)
{
    std::string ini = ScratchFolder("machine") + "povk.ini";
    // With a count of 0 and an empty buffer no adapter can supply the id, so it has to come from
    // the INI file or be made anew.
    uint8_t none[ETHERNET_BUFFER_SIZE] = {};
    WriteFile(ini, "[SYSTEM]\r\nUniqueID=  abc  \r\nExePath=D:\\游戏大厅\\GameHall.exe\r\n");
    char id[MACHINE_ID_MAX + 1];
    // The blanks around abc in the file must not become part of the id.
    MakeMachineId(0, none, SystemProfile(), ini.c_str(), id);
    EXPECT_STREQ("abc", id);
    EXPECT_EQ(CString("D:\\游戏大厅\\GameHall.exe"), ReadHallExePath(SystemProfile(), ini.c_str()));
    EXPECT_EQ(CString("D:\\游戏大厅\\"), HallDirFromExePath(ReadHallExePath(SystemProfile(), ini.c_str())));

    // No stored id: one is made, written, and read back the next time.
    std::string fresh = ScratchFolder("machine2") + "povk.ini";
    // The made id has 30 characters, one fewer than the 31 taken from an adapter. The second call
    // gets the same empty adapter data, so an equal id shows that the stored one was used.
    MakeMachineId(0, none, SystemProfile(), fresh.c_str(), id);
    ASSERT_EQ(30u, strlen(id));
    EXPECT_NE(std::string::npos, ReadFile(fresh).find(std::string("UniqueID=") + id));
    char again[MACHINE_ID_MAX + 1];
    MakeMachineId(0, none, SystemProfile(), fresh.c_str(), again);
    EXPECT_STREQ(id, again);
    EXPECT_EQ(CString(), ReadHallExePath(SystemProfile(), fresh.c_str()));
}

TEST(MachineId, FromTheSystemAdapters)
{
    uint8_t buffer[ETHERNET_BUFFER_SIZE];
    // What comes back depends on the machine, so only the lower bound is checked, and -1 is
    // accepted. The exact id is compared only when at least one adapter was found.
    int count = GetEthernetAddresses(buffer);
    EXPECT_GE(count, -1);
    char id[MACHINE_ID_MAX + 1];
    GetMachineId(id);
    size_t length = strlen(id);
    EXPECT_GT(length, 0u);
    EXPECT_LE(length, 31u);
    if (count > 0) {
        CString hex;
        BytesToHex(buffer, ETHERNET_BUFFER_SIZE, hex);
        // The id is the hex text of the whole buffer cut to 31 digits: 15 full bytes and the first
        // digit of the sixteenth.
        EXPECT_EQ(std::string(hex.GetString(), 31), id);
    }
    char again[MACHINE_ID_MAX + 1];
    GetMachineId(again);
    EXPECT_STREQ(id, again) << "the id is the same at every call";
}

// A 32-bit top-down DIB section in a memory DC, read back as COLORREFs.
class CDibSurface {
public:
    CDibSurface(int width, int height, COLORREF fill) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height puts row 0 first in memory. With 32 bits a pixel the rows need no
        // padding either, so Pixel can index by y * width + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // The bits belong to the bitmap: m_bits is valid only until the bitmap is deleted and is
        // never freed by itself.
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        m_dc.Attach(CreateCompatibleDC(nullptr));
        m_old = SelectObject(m_dc.GetSafeHdc(), m_bitmap);
        Fill(0, 0, width, height, fill);
    }
    ~CDibSurface()
    {
        // The bitmap must leave the DC before it is deleted, since GDI does not delete a bitmap
        // that is still selected. The DC still exists here, as members are destroyed after this
        // body.
        SelectObject(m_dc.GetSafeHdc(), m_old);
        DeleteObject(m_bitmap);
    }
    CDC* DC() { return &m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    void Fill(int x, int y, int w, int h, COLORREF colour)
    {
        // FillRect leaves out the right and bottom edges, so exactly w by h pixels are painted.
        RECT r = {x, y, x + w, y + h};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc.GetSafeHdc(), &r, brush);
        DeleteObject(brush);
    }
    COLORREF Pixel(int x, int y)
    {
        // GDI may batch drawing calls; without the flush the direct read of the memory could see
        // old pixels.
        GdiFlush();
        uint32_t v = m_bits[y * m_width + x];
        // The DIB keeps red in bits 16 to 23 and a COLORREF keeps it in the lowest byte, so the
        // two are swapped: 0x00C80000 in memory becomes RGB(200, 0, 0). The unused top byte is
        // dropped.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    void Save(const char* name)
    {
        CTestImage image;
        image.Create(m_width, m_height);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                image.SetPixel(x, y, Pixel(x, y));
            }
        }
        image.WritePng(YatScreenshotPath(name));
    }

private:
    int m_width;
    int m_height;
    HBITMAP m_bitmap = nullptr;
    uint32_t* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
    CDC m_dc;
};

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A 64 x 32 bitmap whose pixel colour encodes its column and row.
COLORREF Pattern(int x, int y)
{
    // The largest values are 63 * 4 = 252 and 31 * 8 = 248, so nothing wraps and each pixel has
    // its own colour. The blue of 100 keeps the pattern apart from the grey background.
    return RGB(x * 4, y * 8, 100);
}

TEST(TileBitmap, CopiesLaidFromTheOrigin)
{
    CDibSurface picture(64, 32, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            SetPixel(picture.DC()->GetSafeHdc(), x, y, Pattern(x, y));
        }
    }
    CDibSurface target(220, 90, kGrey);
    CBitmap bitmap;
    {
        // A copy of the pattern that is not selected anywhere.
        CDibSurface copy(64, 32, 0);
        BitBlt(copy.DC()->GetSafeHdc(), 0, 0, 64, 32, picture.DC()->GetSafeHdc(), 0, 0, SRCCOPY);
        // A bitmap can be selected into only one DC at a time, so the tiling gets a duplicate that
        // outlives the surface. Zero sizes keep the original 64 x 32.
        HBITMAP h = static_cast<HBITMAP>(CopyImage(copy.Bitmap(), IMAGE_BITMAP, 0, 0, 0));
        ASSERT_NE(nullptr, h);
        bitmap.Attach(h);
    }
    RECT rect = {70, 10, 200, 80};
    TileBitmap(target.DC(), rect, &bitmap, kRed);
    target.Save("framework_tile.png");
    // The probes sit at the corners and seams. Columns 127 and 128 are the last and first of two
    // neighbouring copies (63 and 0), row 64 starts a new copy, and (199, 79) is the last pixel
    // inside the rectangle.
    struct Probe {
        int x, y;
    } probes[] = {{70, 10}, {71, 10}, {127, 41}, {128, 42}, {199, 79}, {150, 64}};
    for (const Probe& p : probes) {
        EXPECT_EQ(Pattern(p.x % 64, p.y % 32), target.Pixel(p.x, p.y)) << p.x << "," << p.y;
    }
    EXPECT_EQ(Pattern(6, 10), target.Pixel(70, 10)) << "the first column starts 6 pixels in";
    EXPECT_EQ(kGrey, target.Pixel(69, 10));
    EXPECT_EQ(kGrey, target.Pixel(200, 50));
    EXPECT_EQ(kGrey, target.Pixel(100, 80));

    // No bitmap: the rectangle is filled.
    CBitmap empty;
    RECT small = {5, 5, 15, 15};
    TileBitmap(target.DC(), small, &empty, kBlue);
    EXPECT_EQ(kBlue, target.Pixel(5, 5));
    EXPECT_EQ(kBlue, target.Pixel(14, 14));
    EXPECT_EQ(kGrey, target.Pixel(15, 15));
}

TEST(BlitTransparent, KeyColourLeavesTheDestination)
{
    // Source: red with a key-coloured square at (4..8, 4..8).
    CDibSurface source(16, 16, kRed);
    source.Fill(4, 4, 4, 4, kKey);
    CDibSurface target(40, 30, kBlue);
    // Source (2, 2) lands on (10, 5), so a target pixel is its source pixel plus (8, 3). The key
    // square, source 4 to 7, therefore covers columns 12 to 15 and rows 7 to 10, and (16, 11) is
    // red again.
    ASSERT_TRUE(BlitTransparent(target.DC(), 10, 5, 12, 12, source.DC(), 2, 2, kKey));
    target.Save("framework_blit_transparent.png");
    EXPECT_EQ(kRed, target.Pixel(10, 5));
    EXPECT_EQ(kRed, target.Pixel(21, 16));
    EXPECT_EQ(kBlue, target.Pixel(12, 7)) << "source (4, 4) is the key colour";
    EXPECT_EQ(kBlue, target.Pixel(15, 10));
    EXPECT_EQ(kRed, target.Pixel(16, 11));
    EXPECT_EQ(kBlue, target.Pixel(9, 5));
    EXPECT_EQ(kBlue, target.Pixel(22, 5));
    EXPECT_EQ(kBlue, target.Pixel(10, 17));
}

TEST(BlitTransparent, FromABitmapAndThroughAMask)
{
    CDibSurface target(40, 20, kGreen);
    CBitmap bitmap;
    {
        CDibSurface picture(8, 8, kRed);
        picture.Fill(0, 0, 4, 8, kKey);
        bitmap.Attach(static_cast<HBITMAP>(CopyImage(picture.Bitmap(), IMAGE_BITMAP, 0, 0, 0)));
    }
    // 99, 99 lies outside the 8 x 8 picture, yet the pixels expected below are those of a copy
    // from its origin: columns 0 to 3 are key colour and leave green at 2 to 5, columns 4 to 7
    // give red at 6 to 9.
    ASSERT_TRUE(BlitTransparentBitmap(target.DC(), 2, 2, 8, 8, &bitmap, 99, 99, kKey));
    EXPECT_EQ(kGreen, target.Pixel(2, 2));
    EXPECT_EQ(kGreen, target.Pixel(5, 9));
    EXPECT_EQ(kRed, target.Pixel(6, 2));
    EXPECT_EQ(kRed, target.Pixel(9, 9));

    // A monochrome mask: white shows the destination, black the picture.
    CDibSurface picture(16, 16, kBlue);
    CDC mask;
    mask.Attach(CreateCompatibleDC(nullptr));
    // Without initial bits the content is undefined, so the two PatBlt calls set all of it: black
    // everywhere, then white in columns 0 to 7.
    HBITMAP maskBitmap = CreateBitmap(16, 16, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mask.GetSafeHdc(), maskBitmap);
    PatBlt(mask.GetSafeHdc(), 0, 0, 16, 16, BLACKNESS);
    PatBlt(mask.GetSafeHdc(), 0, 0, 8, 16, WHITENESS);
    // The origin (2, 2) applies to picture and mask alike, so target column 20 is mask column 2,
    // and the change from white to black between 7 and 8 falls between 25 and 26.
    ASSERT_TRUE(BlitTransparentMasked(target.DC(), 20, 2, 12, 12, picture.DC(), &mask, 2, 2, kKey));
    target.Save("framework_blit_masked.png");
    EXPECT_EQ(kGreen, target.Pixel(20, 2)) << "mask column 2 is white";
    EXPECT_EQ(kGreen, target.Pixel(25, 13));
    EXPECT_EQ(kBlue, target.Pixel(26, 2)) << "mask column 8 is black";
    EXPECT_EQ(kBlue, target.Pixel(31, 13));
    EXPECT_EQ(kGreen, target.Pixel(32, 2));
    SelectObject(mask.GetSafeHdc(), old);
    DeleteObject(maskBitmap);

    // A width of zero and a null bitmap are both reported as failure.
    EXPECT_FALSE(BlitTransparent(target.DC(), 0, 0, 0, 5, picture.DC(), 0, 0, kKey));
    EXPECT_FALSE(BlitTransparentBitmap(target.DC(), 0, 0, 5, 5, nullptr, 0, 0, kKey));
}

TEST(TextSize, MeasuresInTheFont)
{
    CDibSurface target(10, 10, 0);
    CFont font;
    LOGFONTA lf = {};
    // A negative height asks for a character height of 24 pixels instead of a cell height.
    lf.lfHeight = -24;
    lf.lfCharSet = GB2312_CHARSET;
    strcpy(lf.lfFaceName, "宋体");
    ASSERT_TRUE(font.Attach(CreateFontIndirectA(&lf)));
    HGDIOBJ before = GetCurrentObject(target.DC()->GetSafeHdc(), OBJ_FONT);
    CSize one = GetTextSize(target.DC(), &font, "升");
    CSize two = GetTextSize(target.DC(), &font, "升级");
    EXPECT_EQ(before, GetCurrentObject(target.DC()->GetSafeHdc(), OBJ_FONT)) << "the previous font is back";
    EXPECT_GE(one.cy, 20);
    EXPECT_GT(one.cx, 0);
    // Both characters are full width, so two of them measure exactly twice one.
    EXPECT_EQ(2 * one.cx, two.cx);
    // Without a font the text is measured in the one the DC already holds, here the smaller
    // default of a new memory DC.
    CSize small = GetTextSize(target.DC(), nullptr, "升级");
    EXPECT_LT(small.cy, one.cy);
}

TEST(Scale, ScreenPixelsPerInch)
{
    HDC screen = GetDC(nullptr);
    int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The expected values use the screen's own resolution, so the test holds at any DPI setting; X
    // takes the horizontal value and Y the vertical one.
    EXPECT_EQ(ScaleByDpi(100, dpiX), ScaleX(100));
    EXPECT_EQ(ScaleByDpi(333, dpiY), ScaleY(333));
}

TEST(Sound, ResourcesOfTypeSound)
{
    DWORD size = 0;
    const void* bytes = FindSoundResource(IDS_TEST_TICK, &size);
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(124u, size);
    EXPECT_EQ(0, memcmp(bytes, "RIFF", 4));
    EXPECT_EQ(nullptr, FindSoundResource(IDS_TEST_MISSING));
    EXPECT_FALSE(PlaySoundRes(IDS_TEST_MISSING)) << "a missing sound plays nothing";
    EXPECT_FALSE(PlaySoundResEx(IDS_TEST_MISSING, SND_SYNC));
}

}  // namespace

namespace {

TEST(HallWindowHandle, NamesTheWindowOfTheLine)
{
    HWND window = CreateWindowExA(0, "STATIC", "hall", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    CString line;
    // The handle travels as a signed decimal in the fourth of nine fields. Window handles have
    // only 32 significant bits, even in a 64-bit process, so the cast to int loses nothing.
    line.Format("23|h|501|%d|9|1001|12|2|0", static_cast<int>(reinterpret_cast<LONG_PTR>(window)));
    HallHandOver h;
    ASSERT_EQ(9, ParseHallHandOver(line, 31118, h));
    EXPECT_EQ(window, HallWindowHandle(h.HallWindow));
    EXPECT_TRUE(IsWindow(HallWindowHandle(h.HallWindow)));
    DestroyWindow(window);
    // The number still converts after the window is gone; whether it names a live window is for
    // IsWindow to tell.
    EXPECT_FALSE(IsWindow(HallWindowHandle(h.HallWindow)));
}

}  // namespace
