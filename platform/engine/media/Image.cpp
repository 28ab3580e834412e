/*
 * Finds the format, size and alpha of an image from its header bytes alone. A file is read whole
 * into memory and goes through initWithImageData to probe, which tries PNG first and then JPEG.
 * Results are collected in locals and copied to the members only on success, so a failed load
 * leaves the image as it was.
 */
#include "engine/media/Image.h"

#include "engine/base/Assets.h"

#include <cstring>

namespace engine {

namespace {

uint32_t be32(const unsigned char* p)
{
    // Each byte is widened before the shift; a byte of 0x80 or more, promoted to int and shifted
    // by 24, would not fit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t be16(const unsigned char* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

bool probePng(const unsigned char* d, size_t n, int& w, int& h, bool& alpha)
{
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 29 bytes cover the 8-byte signature, the 4-byte chunk length, "IHDR" and its 13 data bytes,
    // so the reads below stay inside the buffer.
    if (n < 29 || std::memcmp(d, sig, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return false;
    uint32_t width = be32(d + 16);
    uint32_t height = be32(d + 20);
    // The format caps dimensions at 2^31 - 1; zero is invalid.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return false;
    unsigned colorType = d[25];
    // Colour types 4 and 6 are grey and RGB with an alpha channel. Transparency given in a
    // separate chunk is not looked for.
    alpha = colorType == 4 || colorType == 6;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

bool probeJpeg(const unsigned char* d, size_t n, int& w, int& h)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    // Walks the segments after the start marker until a frame header gives the size.
    size_t i = 2;
    while (i + 4 <= n)
    {
        if (d[i] != 0xFF)
            return false;
        unsigned char marker = d[i + 1];
        if (marker == 0xFF)
        {
            ++i; // fill byte
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return false; // end of image or scan data before any frame header
        // The length counts its own two bytes but not the marker, so it is at least 2. A segment
        // at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        uint16_t len = be16(d + i + 2);
        if (len < 2 || i + 2 + len > n)
            return false;
        // C4, C8 and CC lie in the same range but are not frame headers.
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof)
        {
            if (len < 7)
                return false;
            // After marker, length and one precision byte come height and then width, in that
            // order.
            h = be16(d + i + 5);
            w = be16(d + i + 7);
            return w > 0 && h > 0;
        }
        i += 2 + len;
    }
    return false;
}

} // namespace

Image* Image::create()
{
    auto* i = new Image();
    i->autorelease();
    return i;
}

bool Image::probe(const unsigned char* data, size_t length, Format& format, int& width, int& height, bool& alpha)
{
    if (!data)
        return false;
    alpha = false;
    if (probePng(data, length, width, height, alpha))
    {
        format = Format::Png;
        return true;
    }
    if (probeJpeg(data, length, width, height))
    {
        format = Format::Jpeg;
        return true;
    }
    return false;
}

bool Image::initWithImageData(const unsigned char* data, size_t length)
{
    Format f = Format::Unknown;
    int w = 0, h = 0;
    bool a = false;
    if (!probe(data, length, f, w, h, a))
        return false;
    m_format = f;
    m_width = w;
    m_height = h;
    m_hasAlpha = a;
    return true;
}

bool Image::initWithImageFile(const std::string& path)
{
    std::string bytes;
    if (!Assets::readFile(path, bytes))
        return false;
    return initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Image::initWithSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    m_width = width;
    m_height = height;
    m_format = Format::Unknown;
    m_hasAlpha = true;
    return true;
}

} // namespace engine
