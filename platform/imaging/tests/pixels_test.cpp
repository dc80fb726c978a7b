// The portable side of the imaging kit: PNG and BMP decoding in their
// layouts, refused files, mirroring, premultiplying and resampling.
#include "image_test_files.h"
#include "imaging/yat_pixels.h"
#include "test_scratch.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

// Failures list the pixels.
void PrintTo(const CYatPixels& p, std::ostream* os)
{
    *os << p.Width() << "x" << p.Height() << ":";
    // Only the top left 8 x 8 pixels are listed, which keeps a failure on a large picture
    // readable.
    for (int y = 0; y < p.Height() && y < 8; ++y) {
        for (int x = 0; x < p.Width() && x < 8; ++x) {
            char text[12];
            std::snprintf(text, sizeof text, " %08X", static_cast<unsigned>(p.At(x, y)));
            *os << text;
        }
        *os << " /";
    }
}

namespace {

// 3 x 2: red, green, blue over white, grey, black; alpha varies by test.
CYatPixels Sample(bool withAlpha)
{
    // The six values differ from each other with or without alpha, so swapped pixels or channels
    // show up. The blue pixel keeps its colour at alpha 0, so a decoder that drops the colour of
    // see-through pixels fails the comparison.
    CYatPixels p;
    p.Create(3, 2);
    p.Set(0, 0, YatPixel(255, 0, 0, withAlpha ? 255 : 255));
    p.Set(1, 0, YatPixel(0, 255, 0, withAlpha ? 128 : 255));
    p.Set(2, 0, YatPixel(0, 0, 255, withAlpha ? 0 : 255));
    p.Set(0, 1, YatPixel(255, 255, 255));
    p.Set(1, 1, YatPixel(128, 128, 128));
    p.Set(2, 1, YatPixel(0, 0, 0, withAlpha ? 64 : 255));
    return p;
}

// Grey pixels for the grey PNG formats.
CYatPixels GreySample(bool withAlpha)
{
    // Red, green and blue are equal in each pixel because the encoder stores just one of them for
    // grey formats.
    CYatPixels p;
    p.Create(2, 2);
    p.Set(0, 0, YatPixel(0, 0, 0));
    p.Set(1, 0, YatPixel(90, 90, 90, withAlpha ? 10 : 255));
    p.Set(0, 1, YatPixel(200, 200, 200, withAlpha ? 128 : 255));
    p.Set(1, 1, YatPixel(255, 255, 255));
    return p;
}

// One PNG round trip: make(alpha) builds the picture, which is encoded as format and must decode
// to the same pixels. Leave alpha false for formats that cannot store it, since the expected
// picture would otherwise hold values the file lost.
struct PngCase {
    const char* name;
    uint32_t format;
    CYatPixels (*make)(bool);
    bool alpha;
};

class PngDecode : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngDecode, GivesThePixelsWritten)
{
    // The file is decoded twice, by the PNG decoder directly and through the detection by first
    // bytes, and both must agree with the source.
    const PngCase& c = GetParam();
    CYatPixels expected = c.make(c.alpha);
    Bytes file = EncodeTestPng(expected, c.format);
    ASSERT_FALSE(file.empty());
    CYatPixels got;
    ASSERT_TRUE(YatDecodePng(file.data(), file.size(), got));
    EXPECT_EQ(got, expected);
    CYatPixels detected;
    ASSERT_TRUE(YatDecodeImage(file.data(), file.size(), detected));
    EXPECT_EQ(detected, expected);
}

// The last argument turns name into the test's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, PngDecode,
                         ::testing::Values(PngCase{"rgba", PNG_FORMAT_RGBA, Sample, true},
                                           PngCase{"rgb", PNG_FORMAT_RGB, Sample, false},
                                           PngCase{"grey", PNG_FORMAT_GRAY, GreySample, false},
                                           PngCase{"grey_alpha", PNG_FORMAT_GA, GreySample, true},
                                           PngCase{"palette_trns", PNG_FORMAT_RGBA_COLORMAP, Sample, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One BMP round trip. The flag alpha has to agree with layout.keepAlpha: with keepAlpha off the
// file holds no alpha, and the decoded picture can only match an opaque sample.
struct BmpCase {
    const char* name;
    TestBmpLayout layout;
    bool alpha;  // the sample's alpha is kept
};

class BmpDecode : public ::testing::TestWithParam<BmpCase> {};

// The six sample colours, in a palette of each size.
std::vector<uint32_t> SamplePalette(int bits)
{
    std::vector<uint32_t> palette = {YatPixel(255, 0, 0),     YatPixel(0, 255, 0),     YatPixel(0, 0, 255),
                                     YatPixel(255, 255, 255), YatPixel(128, 128, 128), YatPixel(0, 0, 0)};
    // Six colours do not fit in 1 bit, and above 8 bits pixels hold their own colour, so both get
    // no palette. For 4 and 8 bits the same six entries are used.
    if (bits == 1 || bits > 8) {
        return {};
    }
    return palette;
}

TEST_P(BmpDecode, GivesThePixelsWritten)
{
    const BmpCase& c = GetParam();
    CYatPixels expected = Sample(c.alpha);
    std::vector<uint32_t> palette = SamplePalette(c.layout.bits);
    // The expected picture is changed before it is encoded. 132 >> 3 is 16 and 130 >> 2 is 32, the
    // same fields 128 gives, and widening them to 8 bits returns 132 and 130, so this pixel
    // survives the round trip.
    if (c.layout.bits == 16) {
        // 565 keeps 5 or 6 bits: the sample's values come back as written
        // only for 0 and 255; grey 128 reads back as 132 / 130.
        expected.Set(1, 1, YatPixel(132, 130, 132));
    }
    Bytes file = EncodeTestBmp(expected, c.layout, palette);
    CYatPixels got;
    ASSERT_TRUE(YatDecodeBmp(file.data(), file.size(), got));
    EXPECT_EQ(got, expected);
}

// The braces give bits, topDown and keepAlpha in that order. Between them the cases cover both row
// orders, the palettes, the bit fields and both meanings of the fourth byte.
INSTANTIATE_TEST_SUITE_P(Layouts, BmpDecode,
                         ::testing::Values(BmpCase{"rgb24_bottom_up", {24, false, false}, false},
                                           BmpCase{"rgb24_top_down", {24, true, false}, false},
                                           BmpCase{"rgb32_fourth_byte_zero_is_opaque", {32, false, false}, false},
                                           BmpCase{"rgb32_with_alpha", {32, false, true}, true},
                                           BmpCase{"palette8", {8, false, false}, false},
                                           BmpCase{"palette4", {4, true, false}, false},
                                           BmpCase{"fields565", {16, false, false}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecode, OneBitPictureUsesItsTwoColours)
{
    // Eleven pixels spill into a second byte and leave padding in the 4-byte row. With black as
    // index 0 and white as 1, the middle row is stored as 0x55 0x40 and the outer rows as 0xFF
    // 0xE0.
    CYatPixels expected;
    expected.Create(11, 3, YatPixel(255, 255, 255));
    for (int x = 0; x < 11; x += 2) {
        expected.Set(x, 1, YatPixel(0, 0, 0));
    }
    Bytes file = EncodeTestBmp(expected, {1, false, false}, {YatPixel(0, 0, 0), YatPixel(255, 255, 255)});
    CYatPixels got;
    ASSERT_TRUE(YatDecodeBmp(file.data(), file.size(), got));
    EXPECT_EQ(got, expected);
}

TEST(ImageDecode, RefusesDamagedAndForeignFiles)
{
    CYatPixels sample = Sample(true);
    Bytes png = EncodeTestPng(sample, PNG_FORMAT_RGBA);
    Bytes bmp = EncodeTestBmp(sample, {24, false, false});
    // The cases below patch single header fields of a valid 78-byte file (54 bytes of headers, two
    // rows of 12). Offset 30 is the compression field.
    Bytes rle = bmp;
    rle[30] = 1;  // BI_RLE8
    Bytes wide = bmp;
    // The width is little-endian at offsets 18 to 21, so these two bytes make it 32767; one such
    // row would need 98304 bytes.
    wide[18] = 0xFF;  // width 255 + ...: rows no longer fit the file
    wide[19] = 0x7F;
    Bytes negativeWidth = bmp;
    // Offset 21 is the top byte of the signed width, so the 3 becomes -16777213.
    negativeWidth[21] = 0xFF;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"png cut in half", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png signature only", Bytes(png.begin(), png.begin() + 8)},
        {"bmp cut short", Bytes(bmp.begin(), bmp.end() - 4)},
        {"bmp header only", Bytes(bmp.begin(), bmp.begin() + 20)},
        {"bmp rle", rle},
        {"bmp rows beyond the file", wide},
        {"bmp negative width", negativeWidth},
    };
    for (const auto& c : cases) {
        // The output starts with a picture in it, so the check for emptiness proves that a refusal
        // clears what was there.
        CYatPixels got = Sample(false);
        EXPECT_FALSE(YatDecodeImage(c.bytes.data(), c.bytes.size(), got)) << c.name;
        EXPECT_TRUE(got.IsEmpty()) << c.name;
    }
    // A null pointer must be refused even when the size claims there are bytes.
    CYatPixels none;
    EXPECT_FALSE(YatDecodeImage(nullptr, 10, none));
}

TEST(ImageDecode, RefusesPicturesLargerThanTheLimit)
{
    CYatPixels tall;
    ASSERT_TRUE(tall.Create(1, 2));
    Bytes bmp = EncodeTestBmp(tall, {24, false, false});
    // Height 9000 with the rows of height 2: refused before anything is read.
    bmp[22] = 0x28;
    // The height starts at offset 22, low byte first: 0x2328 is 9000, above the limit of 8192.
    bmp[23] = 0x23;
    CYatPixels got;
    EXPECT_FALSE(YatDecodeBmp(bmp.data(), bmp.size(), got));
    EXPECT_FALSE(got.Create(CYatPixels::kMaxSide + 1, 1));
}

TEST(ImageFile, LoadsByContentAndRefusesMissingFiles)
{
    // File names are appended without a separator, so the folder's path has to end with one.
    std::string folder = ScratchFolder("imaging_files");
    ASSERT_FALSE(folder.empty());
    CYatPixels sample = Sample(true);
    // A BMP named .png and a PNG named .bmp: the content decides.
    ASSERT_TRUE(WriteTestFile(folder + "really_bmp.png", EncodeTestBmp(Sample(false), {24, false, false})));
    ASSERT_TRUE(WriteTestFile(folder + "really_png.bmp", EncodeTestPng(sample, PNG_FORMAT_RGBA)));
    CYatPixels got;
    ASSERT_TRUE(YatLoadImageFile(folder + "really_bmp.png", got));
    EXPECT_EQ(got, Sample(false));
    ASSERT_TRUE(YatLoadImageFile(folder + "really_png.bmp", got));
    EXPECT_EQ(got, sample);
    // At this point got still holds the previous picture, so the failed load must empty it.
    EXPECT_FALSE(YatLoadImageFile(folder + "missing.png", got));
    EXPECT_TRUE(got.IsEmpty());
    EXPECT_FALSE(YatLoadImageFile(folder, got));  // a folder
}

TEST(ImageFile, ReadsTheShippedSkinPictures)
{
    // The environment variable takes precedence over the path compiled in; either must name the
    // folder that contains skin1.
    const char* dir = std::getenv("YAT_BUILT_SKINS");
    std::string skins = dir ? dir : YAT_BUILT_SKINS;
    CYatPixels info;
    ASSERT_TRUE(YatLoadImageFile(skins + "/skin1/info.png", info));
    EXPECT_EQ(info.Width(), 132);
    EXPECT_EQ(info.Height(), 88);
    EXPECT_TRUE(info.IsOpaque());
    CYatPixels digits;
    ASSERT_TRUE(YatLoadImageFile(skins + "/skin1/num1.bmp", digits));
    EXPECT_EQ(digits.Width(), 182);
    EXPECT_EQ(digits.Height(), 20);
    EXPECT_EQ(digits.At(0, 0), YatPixel(255, 0, 255));  // the key colour around the glyphs
}

TEST(Pixels, MirrorAndPremultiply)
{
    // In a row of three, column x moves to 2 - x, so the ends swap and the middle stays.
    CYatPixels p = Sample(true);
    p.MirrorLeftRight();
    EXPECT_EQ(p.At(0, 0), YatPixel(0, 0, 255, 0));
    EXPECT_EQ(p.At(2, 0), YatPixel(255, 0, 0));
    EXPECT_EQ(p.At(1, 1), YatPixel(128, 128, 128));

    CYatPixels q;
    q.Create(3, 1);
    q.Set(0, 0, YatPixel(200, 100, 50, 128));
    q.Set(1, 0, YatPixel(255, 255, 255, 0));
    q.Set(2, 0, YatPixel(10, 20, 30, 255));
    EXPECT_FALSE(q.IsOpaque());
    // Each channel becomes c * a / 255: 200 * 128 / 255 is about 100.4 and gives 100. Alpha itself
    // is unchanged, alpha 0 clears the colour and alpha 255 leaves it alone.
    q.Premultiply();
    EXPECT_EQ(q.At(0, 0), YatPixel(100, 50, 25, 128));
    EXPECT_EQ(q.At(1, 0), YatPixel(0, 0, 0, 0));
    EXPECT_EQ(q.At(2, 0), YatPixel(10, 20, 30, 255));
    // Column 5 lies outside the picture and reads as 0.
    EXPECT_EQ(q.At(5, 0), 0u);
}

TEST(Resample, SameSizeIsAnExactCopy)
{
    // The sample has straight alpha, including a coloured pixel at alpha 0, and must come back bit
    // for bit.
    CYatPixels src = Sample(true);
    CYatPixels out;
    ASSERT_TRUE(YatResample(src, 3, 2, out));
    EXPECT_EQ(out, src);
}

TEST(Resample, GrowingInterpolatesBetweenNeighbours)
{
    CYatPixels src;
    src.Create(2, 1);
    src.Set(0, 0, YatPixel(0, 0, 0));
    src.Set(1, 0, YatPixel(255, 255, 255));
    CYatPixels out;
    ASSERT_TRUE(YatResample(src, 4, 3, out));
    // Output centres map to source positions (x + 0.5) * 2 / 4 - 0.5, that is -0.25, 0.25, 0.75
    // and 1.25. The outer two lie past the end pixels and take their values; the inner ones give
    // 63.75 and 191.25, rounded to 64 and 191. The single source row fills all three output rows.
    const int expected[] = {0, 64, 191, 255};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(YatRed(out.At(x, y)), expected[x]) << x << "," << y;
            EXPECT_EQ(YatAlpha(out.At(x, y)), 255);
        }
    }
}

TEST(Resample, ShrinkingAveragesInsteadOfSkipping)
{
    // A one-pixel checkerboard shrunk four times: every output pixel mixes
    // black and white, where picking pixels would give black or white.
    CYatPixels board;
    board.Create(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            board.Set(x, y, (x + y) % 2 ? YatPixel(255, 255, 255) : YatPixel(0, 0, 0));
        }
    }
    CYatPixels out;
    ASSERT_TRUE(YatResample(board, 4, 4, out));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // An even mix is 127.5; the tolerance leaves room for rounding and for uneven weights
            // at the borders.
            EXPECT_NEAR(YatGreen(out.At(x, y)), 128, 8) << x << "," << y;
        }
    }
}

TEST(Resample, UniformPictureStaysUniformAtAnySize)
{
    // The filter weights must add up to exactly one for every output pixel, or a flat colour would
    // drift. The sizes grow, shrink and keep the picture, and 50 x 3 grows one side while
    // shrinking the other.
    CYatPixels src;
    src.Create(7, 5, YatPixel(30, 140, 220, 200));
    const int sizes[][2] = {{1, 1}, {3, 2}, {7, 5}, {13, 11}, {50, 3}, {346, 281}};
    for (const auto& s : sizes) {
        CYatPixels out;
        ASSERT_TRUE(YatResample(src, s[0], s[1], out));
        EXPECT_EQ(out.Width(), s[0]);
        EXPECT_EQ(out.Height(), s[1]);
        for (int y = 0; y < out.Height(); ++y) {
            for (int x = 0; x < out.Width(); ++x) {
                // A fatal assertion stops at the first wrong pixel; the largest size alone has
                // 97226.
                ASSERT_EQ(out.At(x, y), YatPixel(30, 140, 220, 200)) << s[0] << "x" << s[1] << " at " << x << "," << y;
            }
        }
    }
}

TEST(Resample, PremultipliedSeeThroughPixelsLendNoColour)
{
    // Opaque blue beside a see-through pixel that stores red.
    CYatPixels src;
    src.Create(2, 1);
    src.Set(0, 0, YatPixel(0, 0, 255));
    src.Set(1, 0, YatPixel(255, 0, 0, 0));
    // This turns the stored red into 0 before resampling. Without it, the pixel at x = 1 would
    // pick up a quarter of that red, about 64.
    src.Premultiply();
    CYatPixels out;
    ASSERT_TRUE(YatResample(src, 4, 1, out));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(YatRed(out.At(x, 0)), 0) << x;
        // No colour channel of a premultiplied pixel may exceed its alpha, and resampling has to
        // keep it so.
        EXPECT_LE(YatBlue(out.At(x, 0)), YatAlpha(out.At(x, 0))) << x;
    }
    // Position 0.25 between alpha 255 and 0 gives 0.75 * 255 = 191.25, rounded to 191.
    EXPECT_EQ(YatAlpha(out.At(1, 0)), 191);
}

TEST(Resample, RefusesEmptySourcesAndBadSizes)
{
    CYatPixels empty;
    // Filled beforehand, so that the refusal has something to clear.
    CYatPixels out = Sample(false);
    EXPECT_FALSE(YatResample(empty, 4, 4, out));
    EXPECT_TRUE(out.IsEmpty());
    CYatPixels src = Sample(false);
    EXPECT_FALSE(YatResample(src, 0, 4, out));
    EXPECT_FALSE(YatResample(src, 4, -1, out));
    EXPECT_FALSE(YatResample(src, CYatPixels::kMaxSide + 1, 4, out));
}

}  // namespace
