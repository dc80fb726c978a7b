// PNG (libpng's simplified reader) and BMP (read here) into CYatPixels.
#include "imaging/yat_pixels.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace {

// The limit is inclusive, so a file of exactly 64 MiB still loads. Only YatLoadImageFile applies
// it; callers who hand bytes straight to a decoder are not held to it.
constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Built byte by byte, so p may be unaligned and the host's byte order does not matter. The caller
// must have checked that four bytes are there. Each byte is widened before its shift, since 0x80
// << 24 would not fit a signed int.
uint32_t ReadLe32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadLe16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// One channel of a bit-field pixel scaled to 0..255; 255 for an empty mask.
int FieldValue(uint32_t value, uint32_t mask)
{
    // Besides making a picture without an alpha mask opaque, this return protects the loop below,
    // which would find no set bit to stop at.
    if (mask == 0) {
        return 255;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    // The field's largest value, used as the divisor. For mask 0x03E0 the shift is 5 and max is
    // 31, so a field of 16 gives (4080 + 15) / 31 = 132. 64 bits are needed because a mask may
    // span all 32 bits and v is multiplied by 255.
    const uint64_t max = mask >> shift;
    const uint64_t v = (value & mask) >> shift;
    return static_cast<int>((v * 255u + max / 2) / max);
}

struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = 0;
    size_t pixelsAt = 0;
    // Bytes from one stored row to the next, padding included.
    size_t stride = 0;
    // Bit fields (16 and 32 bits).
    uint32_t red = 0, green = 0, blue = 0, alpha = 0;
    // May hold fewer entries than the bit depth can index, so lookups must check its size.
    std::vector<uint32_t> palette;
};

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr size_t kFileHeader = 14;
constexpr size_t kCoreHeader = 12;
constexpr size_t kInfoHeader = 40;

// Fills b from the headers and returns true only when the pixel rows lie wholly inside the buffer;
// YatDecodeBmp reads them without further checks. After false, b may be partly filled and must not
// be used.
bool ReadBmpLayout(const unsigned char* d, size_t size, BmpLayout& b)
{
    // These 26 bytes cover each fixed read up to the end of a core header, and keep size -
    // kFileHeader below from wrapping.
    if (size < kFileHeader + kCoreHeader || d[0] != 'B' || d[1] != 'M') {
        return false;
    }
    const size_t offBits = ReadLe32(d + 10);
    const size_t headerSize = ReadLe32(d + kFileHeader);
    const unsigned char* h = d + kFileHeader;
    if (headerSize < kCoreHeader || headerSize > size - kFileHeader) {
        return false;
    }
    bool core = headerSize == kCoreHeader;
    // 64 bits, so that the most negative 32-bit height can be negated without overflow before the
    // range check.
    int64_t height = 0;
    if (core) {
        b.width = ReadLe16(h + 4);
        height = ReadLe16(h + 6);
        b.bits = ReadLe16(h + 10);
    } else {
        // Sizes between the two known headers are refused: the reads below go as far as h + 35.
        if (headerSize < kInfoHeader) {
            return false;
        }
        b.width = static_cast<int32_t>(ReadLe32(h + 4));
        height = static_cast<int32_t>(ReadLe32(h + 8));
        b.bits = ReadLe16(h + 14);
        b.compression = ReadLe32(h + 16);
    }
    b.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (b.width < 1 || height < 1 || b.width > CYatPixels::kMaxSide || height > CYatPixels::kMaxSide) {
        return false;
    }
    b.height = static_cast<int>(height);
    const unsigned char* after = h + headerSize;
    size_t left = size - kFileHeader - headerSize;
    if (b.compression == kBiBitfields || b.compression == kBiAlphaBitfields) {
        if (b.bits != 16 && b.bits != 32) {
            return false;
        }
        size_t fields = b.compression == kBiAlphaBitfields ? 4 : 3;
        if (headerSize >= kInfoHeader + 16) {
            // Version 4 and 5 headers hold the masks themselves.
            b.red = ReadLe32(h + 40);
            b.green = ReadLe32(h + 44);
            b.blue = ReadLe32(h + 48);
            b.alpha = ReadLe32(h + 52);
        } else {
            // With a shorter header the masks follow it, 12 or 16 bytes of them, and must be
            // present in full. An alpha mask left at 0 makes FieldValue return 255, so the picture
            // comes out opaque.
            if (left < fields * 4) {
                return false;
            }
            b.red = ReadLe32(after);
            b.green = ReadLe32(after + 4);
            b.blue = ReadLe32(after + 8);
            b.alpha = fields == 4 ? ReadLe32(after + 12) : 0;
        }
    } else if (b.compression != kBiRgb) {
        return false;  // RLE, JPEG and PNG inside a BMP are not read
    } else if (b.bits == 16) {
        // Five bits a channel when the file names no masks. Alpha stays 0, so the top bit is
        // ignored.
        b.red = 0x7C00;
        b.green = 0x03E0;
        b.blue = 0x001F;
    }
    if (b.bits == 1 || b.bits == 4 || b.bits == 8) {
        // A stored count of 0 means a full palette, and one too large is cut to the same size: at
        // 4 bits both 0 and 300 become 16.
        size_t count = core ? 0 : ReadLe32(h + 32);
        size_t most = size_t{1} << b.bits;
        if (count == 0 || count > most) {
            count = most;
        }
        size_t entry = core ? 3 : 4;
        // The palette lies between the header (and its masks) and the pixels.
        if (left < count * entry) {
            count = left / entry;
        }
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* e = after + i * entry;
            b.palette.push_back(YatPixel(e[2], e[1], e[0]));
        }
        if (b.palette.empty()) {
            return false;
        }
    } else if (b.bits != 16 && b.bits != 24 && b.bits != 32) {
        return false;
    }
    // Rows are padded to four bytes. Three pixels at 24 bits are 72 bits: (72 + 31) / 32 = 3
    // words, or 12 bytes for 9 bytes of colour.
    b.stride = (static_cast<size_t>(b.width) * static_cast<size_t>(b.bits) + 31) / 32 * 4;
    b.pixelsAt = offBits;
    // The offset is tested first, so size - offBits cannot wrap. The last row needs its padding
    // too.
    return offBits <= size && b.stride * static_cast<size_t>(b.height) <= size - offBits;
}

}  // namespace

// Decodes into a local picture and moves it to out at the very end, so out is empty after any
// failure.
bool YatDecodePng(const void* data, size_t size, CYatPixels& out)
{
    out.Clear();
    if (!data || size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        return false;
    }
    if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(CYatPixels::kMaxSide) ||
        image.height > static_cast<png_uint_32>(CYatPixels::kMaxSide)) {
        // Once the read has begun, each early return has to release libpng's state first.
        png_image_free(&image);
        return false;
    }
    // Has libpng convert whatever the file holds to four 8-bit channels. It must be set before
    // PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_BGRA;
    CYatPixels pixels;
    if (!pixels.Create(static_cast<int>(image.width), static_cast<int>(image.height))) {
        png_image_free(&image);
        return false;
    }
    // Bytes B, G, R, A are the pixel value's little-endian layout.
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the width * 4 step below relies on.
    // Success ends libpng's use of the image, so that path frees nothing.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    for (int y = 0; y < pixels.Height(); ++y) {
        uint32_t* row = pixels.Row(y);
        const png_byte* p = bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.Width()) * 4;
        for (int x = 0; x < pixels.Width(); ++x, p += 4) {
            row[x] = YatPixel(p[2], p[1], p[0], p[3]);
        }
    }
    out = std::move(pixels);
    return true;
}

bool YatDecodeBmp(const void* data, size_t size, CYatPixels& out)
{
    out.Clear();
    if (!data) {
        return false;
    }
    const unsigned char* d = static_cast<const unsigned char*>(data);
    BmpLayout b;
    if (!ReadBmpLayout(d, size, b)) {
        return false;
    }
    CYatPixels pixels;
    if (!pixels.Create(b.width, b.height)) {
        return false;
    }
    // Set by the plain 32-bit case alone, and decides after the loop whether the fourth byte was
    // alpha.
    bool anyAlpha = false;
    for (int line = 0; line < b.height; ++line) {
        const unsigned char* src = d + b.pixelsAt + static_cast<size_t>(line) * b.stride;
        uint32_t* row = pixels.Row(b.topDown ? line : b.height - 1 - line);
        for (int x = 0; x < b.width; ++x) {
            uint32_t value = 0;
            switch (b.bits) {
            case 1:
            case 4:
            case 8: {
                size_t bit = static_cast<size_t>(x) * static_cast<size_t>(b.bits);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 8 - 4 - 4 = 0, the low half. x = 2 gets shift 4, the high half.
                int index = (src[bit / 8] >> (8 - b.bits - static_cast<int>(bit % 8))) & ((1 << b.bits) - 1);
                // An index beyond a short palette becomes black instead of reading past its end.
                value = static_cast<size_t>(index) < b.palette.size() ? b.palette[static_cast<size_t>(index)]
                                                                      : YatPixel(0, 0, 0);
                break;
            }
            case 16: {
                uint32_t v = ReadLe16(src + static_cast<size_t>(x) * 2);
                value = YatPixel(FieldValue(v, b.red), FieldValue(v, b.green), FieldValue(v, b.blue),
                                 FieldValue(v, b.alpha));
                break;
            }
            case 24: {
                const unsigned char* p = src + static_cast<size_t>(x) * 3;
                value = YatPixel(p[2], p[1], p[0]);
                break;
            }
            default: {  // 32
                const unsigned char* p = src + static_cast<size_t>(x) * 4;
                if (b.compression == kBiRgb) {
                    value = YatPixel(p[2], p[1], p[0], p[3]);
                    anyAlpha = anyAlpha || p[3] != 0;
                } else {
                    uint32_t v = ReadLe32(p);
                    value = YatPixel(FieldValue(v, b.red), FieldValue(v, b.green), FieldValue(v, b.blue),
                                     FieldValue(v, b.alpha));
                }
                break;
            }
            }
            row[x] = value;
        }
    }
    // Plain 32-bit pictures usually leave the fourth byte 0: opaque then.
    if (b.bits == 32 && b.compression == kBiRgb && !anyAlpha) {
        for (int y = 0; y < b.height; ++y) {
            uint32_t* row = pixels.Row(y);
            for (int x = 0; x < b.width; ++x) {
                row[x] |= 0xFF000000u;
            }
        }
    }
    out = std::move(pixels);
    return true;
}

// The content picks the decoder, not a file name. A damaged PNG is not tried again as a BMP, and
// null data falls through to YatDecodeBmp, which refuses it.
bool YatDecodeImage(const void* data, size_t size, CYatPixels& out)
{
    if (data && size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
        return YatDecodePng(data, size, out);
    }
    return YatDecodeBmp(data, size, out);
}

bool YatLoadImageFile(const std::string& path, CYatPixels& out)
{
    // The returns below that never reach a decoder must leave out empty as well.
    out.Clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (bytes.size() + got > kMaxFileBytes) {
            std::fclose(f);
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end and on an error, so this tells them apart; it has to be
    // asked before the file is closed.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed && YatDecodeImage(bytes.data(), bytes.size(), out);
}
