/*
 * Does nothing on a copy request and answers both device queries with an empty string.
 */
#include "blackjack/manager/CBJOSHelper.h"

namespace blackjack {
namespace manager {

void CBJOSHelper::CopyToClipboard(const std::string&) {}

std::string CBJOSHelper::GetDeviceModel() { return std::string(); }

std::string CBJOSHelper::GetSystemVersion() { return std::string(); }

} // namespace manager
} // namespace blackjack
