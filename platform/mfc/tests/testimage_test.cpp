// PNG files of the UI tests' pictures: exact round trips, other PNG kinds,
// and damaged or oversized files refused without reading past anything.
#include "yat_testimage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks that pictures survive being written to and read from PNG files, and that a refused file
// leaves the image empty. Each file test gets its own temporary folder, which is removed
// afterwards, and builds its inputs there: pictures from Pattern, files written directly by
// libpng, or damaged copies of a good file. The last test redirects the screenshot folder through
// an environment variable and puts the old setting back.
class TestImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random part of the name keeps test runs that overlap in time out of each other's
        // folders.
        std::random_device seed;
        m_dir = fs::temp_directory_path() / ("yat_testimage_" + std::to_string(seed()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // With an error code the removal does not throw, so a file that cannot be deleted does not
        // fail the test.
        std::error_code error;
        fs::remove_all(m_dir, error);
    }
    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    static void WriteBytes(const std::string& path, const std::vector<char>& bytes)
    {
        // Binary mode keeps Windows from turning newline bytes into pairs, which would corrupt the
        // PNG data.
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<char> ReadBytes(const std::string& path)
    {
        // A file that cannot be opened gives an empty vector, so callers check the size before
        // using the bytes.
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

// A null value removes the variable. An empty string does so only on Windows; elsewhere it leaves
// the name set to empty text.
void SetEnv(const char* name, const char* value)
{
#ifdef _WIN32
    std::string setting = std::string(name) + "=" + (value ? value : "");
    _putenv(setting.c_str());  // copies the text; an empty value removes the name
#else
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

// Every pixel different, and red, green and blue each different within a
// pixel, so swapped channels, rows or sides show.
CTestImage Pattern(int width, int height)
{
    CTestImage image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each channel wraps at 256. For pixel (6, 4), red is 223, green is 340 - 256 = 84 and
            // blue is 279 - 256 = 23, packed with red lowest as 0x1754DF.
            uint32_t r = static_cast<uint32_t>(x * 37 + 1) & 0xFF;
            uint32_t g = static_cast<uint32_t>(y * 53 + 128) & 0xFF;
            uint32_t b = static_cast<uint32_t>(x * y + 255) & 0xFF;
            image.SetPixel(x, y, r | g << 8 | b << 16);
        }
    }
    return image;
}

}  // namespace

TEST(TestImage, PixelAccessStaysInside)
{
    CTestImage image;
    // A zero side and a side one past the limit are both refused, and the image stays empty.
    EXPECT_FALSE(image.Create(0, 5));
    EXPECT_FALSE(image.Create(5, CTestImage::kMaxSide + 1));
    EXPECT_TRUE(image.IsEmpty());
    ASSERT_TRUE(image.Create(3, 2, 0x123456));
    EXPECT_EQ(image.GetPixel(2, 1), 0x123456u);
    image.SetPixel(3, 0, 0);  // outside: ignored
    image.SetPixel(-1, 0, 0);
    // Valid columns are 0 to 2 and valid rows 0 to 1, so these reads sit just outside each edge
    // they test.
    EXPECT_EQ(image.GetPixel(3, 0), CTestImage::kInvalid);
    EXPECT_EQ(image.GetPixel(0, -1), CTestImage::kInvalid);
    EXPECT_EQ(image.GetPixel(0, 2), CTestImage::kInvalid);
    EXPECT_EQ(image.Row(2), nullptr);
    EXPECT_EQ(image.GetPixel(0, 0), 0x123456u);
}

TEST_F(TestImageFiles, RoundTripKeepsEveryPixel)
{
    CTestImage written = Pattern(7, 5);
    ASSERT_TRUE(written.WritePng(PathOf("pattern.png")));
    std::vector<char> bytes = ReadBytes(PathOf("pattern.png"));
    // Guards the comparison below, which reads eight bytes, the length of the PNG signature.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);

    CTestImage read;
    ASSERT_TRUE(read.ReadPng(PathOf("pattern.png")));
    EXPECT_EQ(read.Width(), 7);
    EXPECT_EQ(read.Height(), 5);
    EXPECT_TRUE(read == written);
    // The far corner is also read pixel by pixel, so the check does not rest on the comparison
    // operator alone.
    EXPECT_EQ(read.GetPixel(6, 4), written.GetPixel(6, 4));
}

TEST_F(TestImageFiles, ReadsOtherPngKindsAsRgb)
{
    // Grey with alpha, written by libpng itself: opaque grey 200, a fully
    // transparent pixel (black after compositing), opaque white.
    const unsigned char greyAlpha[] = {200, 255, 90, 0, 255, 255};
    png_image image;
    // libpng's simplified interface needs the struct zeroed and the version set before use.
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    image.format = PNG_FORMAT_GA;
    ASSERT_TRUE(png_image_write_to_file(&image, PathOf("ga.png").c_str(), 0, greyAlpha, 0, nullptr));
    png_image_free(&image);

    CTestImage read;
    ASSERT_TRUE(read.ReadPng(PathOf("ga.png")));
    ASSERT_EQ(read.Width(), 3);
    // Grey 200 is 0xC8, repeated in all three channels. The second pixel's grey 90 has alpha 0 and
    // so adds nothing to the black behind it.
    EXPECT_EQ(read.GetPixel(0, 0), 0xC8C8C8u);
    EXPECT_EQ(read.GetPixel(1, 0), 0x000000u);
    EXPECT_EQ(read.GetPixel(2, 0), 0xFFFFFFu);
}

TEST_F(TestImageFiles, RefusesFilesThatAreNotWholePngs)
{
    ASSERT_TRUE(Pattern(40, 30).WritePng(PathOf("good.png")));
    std::vector<char> good = ReadBytes(PathOf("good.png"));
    // The first half still starts as a valid PNG but lacks the end, so the reader must notice the
    // loss after it has begun.
    WriteBytes(PathOf("half.png"), std::vector<char>(good.begin(), good.begin() + good.size() / 2));
    // Eight bytes hold the signature and no chunk at all.
    WriteBytes(PathOf("header.png"), std::vector<char>(good.begin(), good.begin() + 8));
    WriteBytes(PathOf("text.png"), std::vector<char>{'n', 'o', 't', ' ', 'p', 'n', 'g'});
    std::vector<char> flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5A);  // breaks a CRC
    WriteBytes(PathOf("flipped.png"), flipped);

    // The first name is never written, which covers a file that does not exist.
    for (const char* name : {"missing.png", "half.png", "header.png", "text.png", "flipped.png"}) {
        SCOPED_TRACE(name);
        CTestImage read;
        // Starting with a picture shows that a failed read clears the old contents instead of
        // leaving them.
        read.Create(2, 2);
        EXPECT_FALSE(read.ReadPng(PathOf(name)));
        EXPECT_TRUE(read.IsEmpty());
    }
}

TEST_F(TestImageFiles, RefusesPicturesLargerThanTheLimit)
{
    // A small file that asks for a row wider than the limit.
    std::vector<unsigned char> row(CTestImage::kMaxSide + 1, 0);
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = CTestImage::kMaxSide + 1;
    image.height = 1;
    image.format = PNG_FORMAT_GRAY;
    ASSERT_TRUE(png_image_write_to_file(&image, PathOf("wide.png").c_str(), 0, row.data(), 0, nullptr));
    png_image_free(&image);

    CTestImage read;
    EXPECT_FALSE(read.ReadPng(PathOf("wide.png")));
    EXPECT_TRUE(read.IsEmpty());
}

TEST_F(TestImageFiles, ScreenshotsGoToTheNamedFolder)
{
    const char* old = getenv("YAT_SCREENSHOT_DIR");
    // Copied because changing the environment may invalidate the pointer from getenv; afterwards
    // old is only tested for null.
    std::string saved = old ? old : "";
    // Neither level of this path exists yet, so the folder check below shows that asking for a
    // path creates both.
    std::string folder = PathOf("shots/deeper");
    SetEnv("YAT_SCREENSHOT_DIR", folder.c_str());
    std::string path = YatScreenshotPath("one.png");
    // Restored before the expectations, so a failing check cannot leave other tests with the
    // changed folder.
    SetEnv("YAT_SCREENSHOT_DIR", old ? saved.c_str() : nullptr);

    // The name is joined with a forward slash on every platform, so the strings can be compared
    // directly.
    EXPECT_EQ(path, folder + "/one.png");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(Pattern(2, 2).WritePng(path));
}
