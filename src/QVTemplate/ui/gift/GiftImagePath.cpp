/*
 * Puts an item id into a path template by plain text replacement, so a template without a marker
 * comes back unchanged.
 */
#include "QVTemplate/ui/gift/GiftImagePath.h"

namespace QVTemplate { namespace ui {

std::string GiftImagePath(const std::string& format, long long itemId)
{
    std::string path = format;
    const std::string id = std::to_string(itemId);
    for (const char* marker : {"%lld", "%d"})
    {
        const std::string m = marker;
        // With id 42, "gift/%d/%d.png" matches at 5, the search resumes at 7, and the result is
        // "gift/42/42.png".
        for (std::string::size_type at = path.find(m); at != std::string::npos; at = path.find(m, at + id.size()))
            path.replace(at, m.size(), id);
    }
    return path;
}

}} // namespace QVTemplate::ui
