#pragma once
#include <json/value.h>

#include <vector>

namespace blackjack {
namespace transaction {

// Reads a "seat_order" array: null or an id of 0 or below is an empty seat (0); anything that is
// neither null nor a number is skipped.
void ReadSeatOrder(const Json::Value& value, std::vector<long long>& seats);

} // namespace transaction
} // namespace blackjack
