#pragma once
#include <string>

namespace QVTemplate { namespace ui {

// The picture of a gift's first frame: every "%d" (or "%lld") of the format takes the item id.
std::string GiftImagePath(const std::string& format, long long itemId);

}} // namespace QVTemplate::ui
