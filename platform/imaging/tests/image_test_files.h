// Picture files the imaging tests decode, written by the tests themselves:
// PNG through libpng's writer, BMP by hand in every layout the reader takes.
#pragma once

#include "imaging/yat_pixels.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// pixels as a PNG of the given simplified-API format (PNG_FORMAT_*).
Bytes EncodeTestPng(const CYatPixels& pixels, uint32_t format);

// How a test BMP is laid out.
struct TestBmpLayout {
    int bits = 24;           // 1, 4, 8 (palette), 16 (565 bit fields), 24, 32
    bool topDown = false;    // negative height
    bool keepAlpha = false;  // 32 bits: write the alpha byte (else 0)
};
// pixels as a BMP file; with a palette, every colour of pixels must be in
// the palette given (its order is the palette's).
Bytes EncodeTestBmp(const CYatPixels& pixels, const TestBmpLayout& layout, const std::vector<uint32_t>& palette = {});

// Writes bytes to path; false when it cannot.
bool WriteTestFile(const std::string& path, const Bytes& bytes);
