#pragma once
// Inputs that carry several frames or records put one on each line.
#include <string>

namespace fuzzsupport {

// Calls each(line) for every '\n'-separated line of text, an empty last one included.
template <class F>
void ForEachLine(const std::string& text, F&& each)
{
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        each(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace fuzzsupport
