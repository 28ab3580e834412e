#include "blackjack/transaction/BJSeatOrder.h"

namespace blackjack {
namespace transaction {

void ReadSeatOrder(const Json::Value& value, std::vector<long long>& seats)
{
    if (!value.isArray())
        return;
    for (const Json::Value& seat : value)
    {
        if (seat.isNull())
            seats.push_back(0);
        else if (seat.isIntegral() || seat.isDouble())
        {
            // A number outside 64 bits is no seat rather than an exception.
            if (!seat.isInt64() && !seat.isIntegral())
                continue;
            const long long id = seat.isInt64() ? seat.asInt64() : 0;
            seats.push_back(id > 0 ? id : 0);
        }
    }
}

} // namespace transaction
} // namespace blackjack
