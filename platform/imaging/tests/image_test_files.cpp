/*
 * Builds picture files in memory from a CYatPixels and writes byte buffers to disk, so tests can
 * decode data whose pixels they already know. The PNG path repacks the pixels into the buffer
 * layout that the requested format needs and hands it to libpng, returning no bytes if libpng
 * fails. The BMP path writes the headers, the masks or palette and the padded rows itself through
 * little-endian helpers, in the order the format lays them down. Nothing is shared between calls.
 */
#include "image_test_files.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void PutLe16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Low half first: 0x00000036 goes out as 36 00 00 00, whatever the byte order of the host.
void PutLe32(Bytes& out, uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

}  // namespace

Bytes EncodeTestPng(const CYatPixels& pixels, uint32_t format)
{
    // The writer reads straight RGBA bytes and converts them to format.
    std::vector<png_byte> rgba;
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            uint32_t p = pixels.At(x, y);
            rgba.push_back(static_cast<png_byte>(YatRed(p)));
            rgba.push_back(static_cast<png_byte>(YatGreen(p)));
            rgba.push_back(static_cast<png_byte>(YatBlue(p)));
            rgba.push_back(static_cast<png_byte>(YatAlpha(p)));
        }
    }
    png_image image;
    // libpng checks the version field and expects the remaining fields to start at zero, so the
    // structure is cleared before it is filled.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.Width());
    image.height = static_cast<png_uint_32>(pixels.Height());
    image.format = PNG_FORMAT_RGBA;
    // A colour-mapped or grey file is written from a buffer of its own format.
    std::vector<png_byte> buffer;
    std::vector<png_byte> colormap;
    // A format that none of the branches below handles keeps this source and is written as RGBA.
    const void* source = rgba.data();
    // The palette collects distinct pixel values, alpha included, in order of first appearance,
    // and buffer holds one index per pixel. An index is a single byte, so the picture may have at
    // most 256 distinct values.
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
        std::vector<uint32_t> colours;
        for (int y = 0; y < pixels.Height(); ++y) {
            for (int x = 0; x < pixels.Width(); ++x) {
                uint32_t p = pixels.At(x, y);
                auto at = std::find(colours.begin(), colours.end(), p);
                if (at == colours.end()) {
                    colours.push_back(p);
                    at = colours.end() - 1;
                }
                buffer.push_back(static_cast<png_byte>(at - colours.begin()));
            }
        }
        for (uint32_t c : colours) {
            colormap.push_back(static_cast<png_byte>(YatRed(c)));
            colormap.push_back(static_cast<png_byte>(YatGreen(c)));
            colormap.push_back(static_cast<png_byte>(YatBlue(c)));
            colormap.push_back(static_cast<png_byte>(YatAlpha(c)));
        }
        image.format = PNG_FORMAT_RGBA_COLORMAP;
        image.colormap_entries = static_cast<png_uint_32>(colours.size());
        source = buffer.data();
    } else if (format == PNG_FORMAT_GA || format == PNG_FORMAT_GRAY) {
        // Only the green channel is stored, so red and blue must equal it for the picture to
        // survive a round trip.
        bool alpha = format == PNG_FORMAT_GA;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            buffer.push_back(rgba[i + 1]);  // tests give grey pixels
            if (alpha) {
                buffer.push_back(rgba[i + 3]);
            }
        }
        image.format = format;
        source = buffer.data();
    } else if (format == PNG_FORMAT_RGB) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            buffer.insert(buffer.end(), rgba.begin() + static_cast<long>(i), rgba.begin() + static_cast<long>(i) + 3);
        }
        image.format = PNG_FORMAT_RGB;
        source = buffer.data();
    }
    // The first call has no memory to write to and only reports the size needed; the second fills
    // the buffer. A row stride of 0 lets libpng derive it from the width.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, 0,
                                   colormap.empty() ? nullptr : colormap.data())) {
        return {};
    }
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, 0,
                                   colormap.empty() ? nullptr : colormap.data())) {
        return {};
    }
    out.resize(size);
    return out;
}

Bytes EncodeTestBmp(const CYatPixels& pixels, const TestBmpLayout& layout, const std::vector<uint32_t>& palette)
{
    const int w = pixels.Width();
    const int h = pixels.Height();
    // Rows are padded to a multiple of 4 bytes. Three pixels of 24 bits are 72 bits: (72 + 31) /
    // 32 * 4 = 12 bytes, of which 9 carry colour.
    const size_t stride = (static_cast<size_t>(w) * static_cast<size_t>(layout.bits) + 31) / 32 * 4;
    const bool fields = layout.bits == 16;
    // With 16 bits only the three masks are counted here, so that layout must come with an empty
    // palette or the pixel offset would be wrong.
    const size_t extra = fields ? 12 : palette.size() * 4;
    const size_t offBits = 14 + 40 + extra;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, static_cast<uint32_t>(offBits + stride * static_cast<size_t>(h)));
    PutLe32(out, 0);
    PutLe32(out, static_cast<uint32_t>(offBits));
    PutLe32(out, 40);
    PutLe32(out, static_cast<uint32_t>(w));
    // A negative height marks top-down rows; the cast keeps its two's complement bits, so -2 is
    // stored as 0xFFFFFFFE.
    PutLe32(out, static_cast<uint32_t>(layout.topDown ? -h : h));
    PutLe16(out, 1);
    PutLe16(out, static_cast<uint32_t>(layout.bits));
    PutLe32(out, fields ? 3 : 0);
    PutLe32(out, static_cast<uint32_t>(stride * static_cast<size_t>(h)));
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, static_cast<uint32_t>(palette.size()));
    PutLe32(out, 0);
    if (fields) {
        PutLe32(out, 0xF800);
        PutLe32(out, 0x07E0);
        PutLe32(out, 0x001F);
    }
    for (uint32_t c : palette) {
        PutLe32(out, c & 0xFFFFFF);
    }
    for (int line = 0; line < h; ++line) {
        int y = layout.topDown ? line : h - 1 - line;
        Bytes row(stride, 0);
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels.At(x, y);
            if (layout.bits <= 8) {
                // The pixel's alpha is ignored, so palette entries must be opaque to match.
                auto at = std::find(palette.begin(), palette.end(), p | 0xFF000000u);
                int index = static_cast<int>(at - palette.begin());
                size_t bit = static_cast<size_t>(x) * static_cast<size_t>(layout.bits);
                // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 1 gives bit
                // 4 and a shift of 0, the low half of byte 0; at 1 bit, x = 9 lands in byte 1 with
                // a shift of 6.
                row[bit / 8] |= static_cast<unsigned char>(index << (8 - layout.bits - static_cast<int>(bit % 8)));
            } else if (layout.bits == 16) {
                uint32_t v = static_cast<uint32_t>((YatRed(p) >> 3) << 11 | (YatGreen(p) >> 2) << 5 | YatBlue(p) >> 3);
                row[static_cast<size_t>(x) * 2] = static_cast<unsigned char>(v & 0xFF);
                row[static_cast<size_t>(x) * 2 + 1] = static_cast<unsigned char>(v >> 8);
            } else {
                size_t n = static_cast<size_t>(layout.bits / 8);
                unsigned char* q = row.data() + static_cast<size_t>(x) * n;
                q[0] = static_cast<unsigned char>(YatBlue(p));
                q[1] = static_cast<unsigned char>(YatGreen(p));
                q[2] = static_cast<unsigned char>(YatRed(p));
                if (n == 4) {
                    q[3] = layout.keepAlpha ? static_cast<unsigned char>(YatAlpha(p)) : 0;
                }
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool WriteTestFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and a failing close counts too, because
    // buffered bytes may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}
