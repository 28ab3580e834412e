#pragma once
// A decoded image, headless: the format and size come from the PNG or JPEG header; the
// pixels are not decoded. 8 bits per component.

#include "engine/base/Object.h"

#include <cstddef>
#include <string>

namespace engine {

class Image : public Object
{
public:
    enum class Format
    {
        Unknown,
        Png,
        Jpeg,
    };

    static Image* create();
    // Format detected from the data; false (and nothing changed) when it is neither a PNG
    // nor a JPEG with a readable size.
    bool initWithImageData(const unsigned char* data, size_t length);
    bool initWithImageFile(const std::string& path);
    // An image of a declared size (tests, generated pictures).
    bool initWithSize(int width, int height);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    Format getFormat() const { return m_format; }
    int getBitsPerComponent() const { return 8; }
    bool hasAlpha() const { return m_hasAlpha; }

    // Size and format from a header; false when the header is not understood.
    static bool probe(const unsigned char* data, size_t length, Format& format, int& width, int& height,
                      bool& alpha);

private:
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
    Format m_format = Format::Unknown;
};

} // namespace engine
