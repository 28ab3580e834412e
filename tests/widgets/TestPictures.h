#pragma once
#include <string>

namespace widgettest {

// The first bytes of a PNG of that size: enough for the engine to know the picture.
std::string PngHeader(unsigned width, unsigned height);

} // namespace widgettest
