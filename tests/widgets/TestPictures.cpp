/*
 * Builds the opening bytes of a PNG by hand, signature and IHDR chunk, without pixel data.
 */
#include "widgets/TestPictures.h"

namespace widgettest {

std::string PngHeader(unsigned width, unsigned height)
{
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The explicit length keeps the leading zero bytes, which would otherwise end the string.
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xFF);
    s += static_cast<char>(8);
    s += static_cast<char>(6);
    s += std::string(7, '\0');
    return s;
}

} // namespace widgettest
