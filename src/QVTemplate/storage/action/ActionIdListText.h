#pragma once
#include <string>
#include <vector>

namespace QVTemplate {
namespace storage {

// A player-id list as the server takes it: the styled JSON text of an array of 64-bit ids
// (the text of a null value for an empty list), sent as one string member.
std::string ActionIdListText(const std::vector<long long>& ids);

} // namespace storage
} // namespace QVTemplate
