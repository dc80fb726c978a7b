// CTestImage: the pixels of a picture a UI test looked at, written to and
// read from PNG files (libpng). Pixels are 0x00BBGGRR, the COLORREF layout.
// Portable, so the PNG side is tested on the host too.
//
// Screenshots go to the folder the test harness names in YAT_SCREENSHOT_DIR
// (the build folder), or the current directory when it is not set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTestImage {
public:
    // Larger pictures are refused by Create and ReadPng.
    static constexpr int kMaxSide = 8192;
    static constexpr uint32_t kInvalid = 0xFFFFFFFFu;  // CLR_INVALID

    CTestImage() = default;
    // A width x height picture filled with one colour; false (and empty)
    // for a side below 1 or above kMaxSide.
    bool Create(int width, int height, uint32_t colour = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_pixels.empty(); }
    // kInvalid outside the picture.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t colour);
    // Row y, Width() pixels (null outside the picture).
    uint32_t* Row(int y);
    const uint32_t* Row(int y) const;

    // 8-bit RGB PNG; false when the file cannot be written.
    bool WritePng(const std::string& path) const;
    // Any PNG libpng reads, turned into RGB (alpha composited on black).
    // False, and the picture left empty, for a file that is missing, not a
    // PNG, damaged or larger than kMaxSide on a side.
    bool ReadPng(const std::string& path);

    bool operator==(const CTestImage& other) const
    {
        return m_width == other.m_width && m_height == other.m_height && m_pixels == other.m_pixels;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// The screenshot folder (created when missing) followed by name.
std::string YatScreenshotPath(const std::string& name);
