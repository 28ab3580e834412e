#pragma once
// The platform message box, headless: never blocks; each call is logged and recorded.

#include <string>
#include <vector>

namespace engine {

class MessageBox
{
public:
    struct Entry
    {
        std::string text;
        std::string title;
    };
    static void show(const std::string& text, const std::string& title);
    static std::vector<Entry> records();
    static void clear();
};

} // namespace engine
