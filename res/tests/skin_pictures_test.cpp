// The built skin1 has every picture the game asks for, at the size it
// draws it: the skin bitmaps by their [BitmapResource] key (the table's
// buttons through [PushButtons], strips of four frames), and the files the
// game reads from skin1 itself, with their key colour or alpha.
#include "imaging/yat_pixels.h"
#include "skin_ini.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Ends in a slash, so file names are appended to it directly.
const std::string kSkin = std::string(YAT_BUILT_SKINS) + "/skin1/";
constexpr uint32_t kMagenta = YatPixel(255, 0, 255);

// A failed parse is recorded with EXPECT because gtest's ASSERT macros return without a value and
// cannot be used in a function that returns one. The test is then marked failed, but its caller
// still gets the ini and goes on.
CSkinIni ReadSkinIni()
{
    std::ifstream file(kSkin + "skin.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    CSkinIni ini;
    EXPECT_TRUE(ini.Parse(text.str())) << ini.Error();
    return ini;
}

// One expected picture; a width of 0 means that it only has to load, and then the height is not
// compared either.
struct Wanted {
    const char* key;
    int width;
    int height;
};

TEST(SkinPictures, EveryBitmapTheGameAsksForHasItsSize)
{
    const Wanted wanted[] = {
        {"num1", 182, 20},           {"num2", 182, 20},           {"num3", 182, 20},
        {"bmpZhuangXian", 126, 29},  {"bmpHZhuang", 229, 24},     {"bmpHXian", 229, 24},
        {"bmpSZhuang", 24, 229},     {"bmpSXian", 24, 229},       {"CardBack_Small0", 68, 50},
        {"CardBack_Small1", 50, 68}, {"CardBack_Small2", 68, 50}, {"CardBack_Small3", 50, 68},
        {"CardBack_Large0", 71, 96}, {"CardBack_Large1", 71, 96}, {"CardBack_Large2", 71, 96},
        {"CardBack_Large3", 71, 96}, {"TableCloth", 0, 0},        {"SplitterVerBK", 0, 0},
        {"SplitterHorBK", 0, 0},     {"Operate2BK", 0, 0},
    };
    CSkinIni ini = ReadSkinIni();
    for (const Wanted& w : wanted) {
        std::string file = ini.Get("BitmapResource", w.key);
        // An empty name would leave only the folder as the path to load. ASSERT ends the whole
        // test at the first missing key or unreadable file, while the size checks below let the
        // loop go on to the next picture.
        ASSERT_FALSE(file.empty()) << w.key;
        CYatPixels p;
        ASSERT_TRUE(YatLoadImageFile(kSkin + file, p)) << w.key << " " << file;
        if (w.width) {
            EXPECT_EQ(p.Width(), w.width) << w.key;
            EXPECT_EQ(p.Height(), w.height) << w.key;
        }
    }
}

// Two opposite corners must be the key colour while the middle of the top edge and the centre must
// not, so a picture with a whole key-coloured top row fails too. For a 68 x 50 back the pixels are
// (0, 0), (67, 49), (34, 0) and (34, 25).
TEST(SkinPictures, CardBacksHaveTheMasksRoundCorners)
{
    CSkinIni ini = ReadSkinIni();
    for (const char* key : {"CardBack_Small0", "CardBack_Small1", "CardBack_Large3"}) {
        CYatPixels p;
        ASSERT_TRUE(YatLoadImageFile(kSkin + ini.Get("BitmapResource", key), p)) << key;
        EXPECT_EQ(p.At(0, 0), kMagenta) << key;
        EXPECT_EQ(p.At(p.Width() - 1, p.Height() - 1), kMagenta) << key;
        EXPECT_NE(p.At(p.Width() / 2, 0), kMagenta) << key;
        EXPECT_NE(p.At(p.Width() / 2, p.Height() / 2), kMagenta) << key;
    }
}

TEST(SkinPictures, TableButtonsHaveStripsAtTheirSizes)
{
    // Control id, then the button's size on the table: the strip holds
    // four frames of that size side by side.
    const struct {
        // Text, because the id is itself the key looked up in the ini section.
        const char* id;
        int width;
        int height;
    } buttons[] = {
        {"1046", 76, 30}, {"1047", 76, 30}, {"1048", 76, 30}, {"1051", 29, 37}, {"1052", 29, 37},
        {"1053", 29, 37}, {"1054", 29, 37}, {"1055", 50, 24}, {"1056", 84, 24}, {"1057", 50, 24},
        {"1058", 50, 24}, {"1076", 50, 24}, {"1077", 50, 24}, {"1074", 52, 24},
    };
    CSkinIni ini = ReadSkinIni();
    for (const auto& b : buttons) {
        // The lookup takes two steps: the control id gives a picture key, and that key gives the
        // file name in [BitmapResource].
        std::string key = ini.Get("PushButtons", b.id);
        ASSERT_FALSE(key.empty()) << b.id;
        CYatPixels p;
        ASSERT_TRUE(YatLoadImageFile(kSkin + ini.Get("BitmapResource", key), p)) << b.id;
        // A 76 x 30 button needs a strip of 304 x 30.
        EXPECT_EQ(p.Width(), 4 * b.width) << b.id;
        EXPECT_EQ(p.Height(), b.height) << b.id;
        // Each frame has see-through corners and a face.
        for (int frame = 0; frame < 4; ++frame) {
            // Frame 2 of a 76 x 30 button starts at x = 152, so its corner is read at (152, 0) and
            // its face at (190, 15).
            EXPECT_EQ(p.At(frame * b.width, 0), kMagenta) << b.id << " frame " << frame;
            EXPECT_NE(p.At(frame * b.width + b.width / 2, b.height / 2), kMagenta) << b.id << " frame " << frame;
        }
    }
}

// These files are opened by their fixed names, without a lookup in skin.ini.
TEST(SkinPictures, FilesTheGameReadsFromSkin1)
{
    const struct {
        const char* name;
        int width;
        int height;
        bool seeThrough;  // some pixels let the table show (alpha or magenta)
    } files[] = {
        {"info.png", 132, 88, false},       {"logo.png", 346, 281, true},       {"chatup.png", 187, 144, true},
        {"chatright.png", 187, 144, true},  {"chatbottom.png", 187, 144, true}, {"result.bmp", 217, 334, true},
        {"resultred5.bmp", 217, 384, true},
    };
    for (const auto& f : files) {
        CYatPixels p;
        ASSERT_TRUE(YatLoadImageFile(kSkin + f.name, p)) << f.name;
        EXPECT_EQ(p.Width(), f.width) << f.name;
        EXPECT_EQ(p.Height(), f.height) << f.name;
        // The top left pixel alone decides, by key colour or by an alpha below 255. The comparison
        // works both ways: info.png must have an opaque corner in another colour, and the rest
        // must not.
        bool clear = p.At(0, 0) == kMagenta || YatAlpha(p.At(0, 0)) < 255;
        EXPECT_EQ(clear, f.seeThrough) << f.name;
    }
}

TEST(SkinPictures, BubblesCarryWhiteTextOnADarkBody)
{
    // The table writes white text in (25, top) - (162, top + 74).
    const struct {
        const char* name;
        // First row of the text area, which differs between the bubbles.
        int top;
    } bubbles[] = {{"chatup.png", 50}, {"chatright.png", 35}, {"chatbottom.png", 35}};
    for (const auto& b : bubbles) {
        CYatPixels p;
        ASSERT_TRUE(YatLoadImageFile(kSkin + b.name, p)) << b.name;
        // A grid of every eighth pixel stands for the whole area. With top = 50, y runs from 50 to
        // 122 and x from 25 to 161, which makes 10 x 18 = 180 samples a bubble.
        for (int y = b.top; y < b.top + 74; y += 8) {
            for (int x = 25; x < 162; x += 8) {
                uint32_t v = p.At(x, y);
                // ASSERT stops at the first bad sample, so a wrong picture gives one message
                // instead of up to 180.
                ASSERT_GT(YatAlpha(v), 150) << b.name << " at " << x << "," << y;
                // The limit is on the sum, an average below 100 a channel: (40, 40, 200) passes
                // with 280, although its blue is bright.
                ASSERT_LT(YatRed(v) + YatGreen(v) + YatBlue(v), 3 * 100) << b.name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
