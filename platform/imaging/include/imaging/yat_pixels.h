// CYatPixels: a picture as 32-bit pixels 0xAARRGGBB (bytes B, G, R, A in
// memory, the layout of a 32-bit top-down DIB), rows top down, alpha not
// premultiplied unless a caller premultiplied it. Portable: decoding PNG
// (libpng) and BMP files, mirroring and smooth resampling live here so the
// host tests them; the Windows drawing is CYatImage (yat_image.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CYatPixels {
public:
    // Larger pictures are refused: by Create, by the decoders, by Resample.
    static constexpr int kMaxSide = 8192;

    CYatPixels() = default;
    // width x height of one value; false (and empty) for a side outside
    // 1..kMaxSide.
    bool Create(int width, int height, uint32_t value = 0);
    void Clear();

    bool IsEmpty() const { return m_pixels.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0 outside the picture.
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t value);
    // Row y (null outside the picture).
    uint32_t* Row(int y);
    const uint32_t* Row(int y) const;
    const uint32_t* Data() const { return m_pixels.data(); }

    // Turns the picture round its vertical axis.
    void MirrorLeftRight();
    // Multiplies each colour channel by its alpha (what a blend with a
    // premultiplied source expects).
    void Premultiply();
    // True when every pixel's alpha is 255.
    bool IsOpaque() const;

    bool operator==(const CYatPixels& other) const
    {
        return m_width == other.m_width && m_height == other.m_height && m_pixels == other.m_pixels;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// Channels of a pixel value and back.
constexpr uint32_t YatPixel(int r, int g, int b, int a = 255)
{
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}
constexpr int YatAlpha(uint32_t p)
{
    return static_cast<int>(p >> 24);
}
constexpr int YatRed(uint32_t p)
{
    return static_cast<int>((p >> 16) & 0xFF);
}
constexpr int YatGreen(uint32_t p)
{
    return static_cast<int>((p >> 8) & 0xFF);
}
constexpr int YatBlue(uint32_t p)
{
    return static_cast<int>(p & 0xFF);
}

// A PNG file's bytes (any colour type libpng reads; a tRNS chunk becomes
// alpha). False, and out empty, for anything else or a damaged file.
bool YatDecodePng(const void* data, size_t size, CYatPixels& out);
// A BMP file's bytes: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed
// or with bit fields, bottom-up or top-down. A 32-bit picture whose fourth
// bytes are all 0 is opaque; others are opaque but for their alpha. False,
// and out empty, for anything else, a truncated file or RLE compression.
bool YatDecodeBmp(const void* data, size_t size, CYatPixels& out);
// PNG or BMP, told apart by the first bytes.
bool YatDecodeImage(const void* data, size_t size, CYatPixels& out);
// The file decoded by YatDecodeImage; false (and empty) when it cannot be
// read (files above 64 MB are not read).
bool YatLoadImageFile(const std::string& path, CYatPixels& out);

// src resampled to width x height with a tent filter: bilinear when a side
// grows, the average of the covered source pixels when it shrinks. Works on
// premultiplied or straight pixels alike (but only premultiplied ones blend
// the colours of see-through pixels correctly). The same size gives an exact
// copy. False (and out empty) for an empty source or a size outside
// 1..kMaxSide.
bool YatResample(const CYatPixels& src, int width, int height, CYatPixels& out);
