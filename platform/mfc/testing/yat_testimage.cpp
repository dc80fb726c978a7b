/*
 * Keeps a picture as one array of pixels, row after row, and converts it to and from the packed
 * RGB bytes that libpng's simplified API handles. ReadPng sizes the picture through Create, so
 * both obey the same side limit. Pixel access checks its coordinates: a bad read gives kInvalid
 * and a bad write does nothing.
 */
#include "yat_testimage.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kRgbBytes = 3;

uint32_t FromRgb(const unsigned char* p)
{
    // Red goes into the lowest byte: the bytes 255, 128, 0 give 0x000080FF.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}

void ToRgb(uint32_t colour, unsigned char* p)
{
    p[0] = static_cast<unsigned char>(colour & 0xFF);
    p[1] = static_cast<unsigned char>((colour >> 8) & 0xFF);
    p[2] = static_cast<unsigned char>((colour >> 16) & 0xFF);
}

}  // namespace

bool CTestImage::Create(int width, int height, uint32_t colour)
{
    // Emptied before the check, so a refused size does not leave the old picture behind.
    m_pixels.clear();
    m_width = m_height = 0;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    return true;
}

uint32_t CTestImage::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return kInvalid;
    }
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void CTestImage::SetPixel(int x, int y, uint32_t colour)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
        m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = colour;
    }
}

uint32_t* CTestImage::Row(int y)
{
    if (y < 0 || y >= m_height) {
        return nullptr;
    }
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
}

const uint32_t* CTestImage::Row(int y) const
{
    // Shares the bounds check of the other overload; the cast is harmless because that one changes
    // nothing itself.
    return const_cast<CTestImage*>(this)->Row(y);
}

bool CTestImage::WritePng(const std::string& path) const
{
    if (IsEmpty()) {
        return false;
    }
    std::vector<unsigned char> rgb(m_pixels.size() * kRgbBytes);
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        ToRgb(m_pixels[i], &rgb[i * kRgbBytes]);
    }
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGB;
    // The stride is given explicitly: rows are packed without padding, so a width of 10 takes 30
    // bytes.
    int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), m_width * kRgbBytes, nullptr);
    png_image_free(&image);
    return ok != 0;
}

bool CTestImage::ReadPng(const std::string& path)
{
    m_pixels.clear();
    m_width = m_height = 0;
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        png_image_free(&image);
        return false;
    }
    // The header alone gives the size, so an oversized picture is refused before memory is
    // allocated for it.
    if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts to three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    png_color black = {0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    Create(static_cast<int>(image.width), static_cast<int>(image.height));
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        m_pixels[i] = FromRgb(&rgb[i * kRgbBytes]);
    }
    png_image_free(&image);
    return true;
}

std::string YatScreenshotPath(const std::string& name)
{
    const char* dir = getenv("YAT_SCREENSHOT_DIR");
    // An empty variable counts as unset, so folder has at least one character for back() below.
    std::string folder = dir && *dir ? dir : ".";
    std::error_code error;
    // The error_code overload reports failure without throwing. The result is not checked here; a
    // folder that cannot be used shows up when the file is written.
    std::filesystem::create_directories(folder, error);
    if (folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    return folder + name;
}
