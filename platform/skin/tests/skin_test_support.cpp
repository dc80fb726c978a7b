/*
 * Writes fixture files from memory and gives the tests a bitmap whose pixels can be read back
 * directly. A button strip is an ordinary BMP whose colour callback picks the frame, so it takes
 * the same path as any other picture. The file writers report failure by their return value. A
 * canvas owns its DC and bitmap for its whole life: painting goes in through the DC, and reading
 * comes from the section's memory.
 */
#include "skin_test_support.h"

#include <cstdio>
#include <vector>

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the folder is
    // empty.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

bool WriteBmp(const std::string& path, int width, int height, const std::function<COLORREF(int, int)>& colourAt)
{
    // BMP rows are padded to a multiple of four bytes: width 2 needs 6 and gets (6 + 3) / 4 * 4 =
    // 8.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> rows(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = &rows[static_cast<size_t>(height - 1 - y) * stride];  // bottom up
        for (int x = 0; x < width; ++x) {
            COLORREF c = colourAt(x, y);
            row[x * 3] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
    }
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(rows.size());
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info);
    header.bfSize = header.bfOffBits + info.biSizeImage;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(&header, sizeof(header), 1, file) == 1 && std::fwrite(&info, sizeof(info), 1, file) == 1 &&
              std::fwrite(rows.data(), rows.size(), 1, file) == 1;
    // Closing comes first so that a failed write still releases the file; buffered bytes may also
    // fail only here.
    return std::fclose(file) == 0 && ok;
}

bool WriteButtonStrip(const std::string& path, int frameWidth, int height, const COLORREF (&colours)[4])
{
    // With frameWidth 40, x = 85 lies in frame 85 / 40 = 2, and the key pixels are at x = 0, 40,
    // 80 and 120.
    return WriteBmp(path, frameWidth * 4, height,
                    [&](int x, int y) { return (x % frameWidth == 0 && y == 0) ? kKey : colours[x / frameWidth]; });
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // fwrite returns 0 for a size of 0, so empty text needs its own case to succeed.
    bool ok = text.empty() || std::fwrite(text.data(), text.size(), 1, file) == 1;
    return std::fclose(file) == 0 && ok;
}

CDibCanvas::CDibCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down, so Pixel can index them by y without flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<const DWORD*>(bits);
    m_old = SelectObject(m_dc, m_bitmap);
    RECT all = {0, 0, width, height};
    Fill(all, fill);
}

CDibCanvas::~CDibCanvas()
{
    // The bitmap must leave the DC before it is deleted, since GDI does not delete a selected
    // bitmap.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

COLORREF CDibCanvas::Pixel(int x, int y) const
{
    if (m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return CLR_INVALID;
    }
    // GDI may batch drawing calls; without the flush the memory could still hold the old pixels.
    GdiFlush();
    DWORD v = m_bits[static_cast<size_t>(y) * m_width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void CDibCanvas::Fill(const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(m_dc, &rect, brush);
    DeleteObject(brush);
}
