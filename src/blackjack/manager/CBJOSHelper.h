#pragma once

#include <string>

namespace blackjack {
namespace manager {

// Platform details the table could show or copy; this build has none to give.
class CBJOSHelper
{
public:
    static void CopyToClipboard(const std::string& text);
    static std::string GetDeviceModel();
    static std::string GetSystemVersion();
};

} // namespace manager
} // namespace blackjack
