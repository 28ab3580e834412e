#pragma once

namespace QVFramework {
namespace QVShop {

// Result codes of verification, settlement and purchase failures. Negative values are failures;
// the band -199..-100 means paid but not settled yet: a later resume settles it.
enum EQVShopRetCode
{
    QVSHOP_RET_OK = 0,
    QVSHOP_RET_NOT_PAID = -1,
    QVSHOP_RET_SETTLE_FAILED = -20,
    QVSHOP_RET_REJECTED_SETTLE_FAILED = -21,
    QVSHOP_RET_VERIFY_FAILED_SETTLE_FAILED = -22,
    QVSHOP_RET_SERVER_REQUEST_FAILED = -100,
    QVSHOP_RET_SERVER_REPLY_UNUSABLE = -101,
    QVSHOP_RET_STORE_DETAILS_NOT_JSON = -201,
    // A start request that was ignored (an operation of its kind is running); shown to nobody.
    QVSHOP_RET_IGNORED = -203,
    QVSHOP_RET_NOT_CONSUMED = -205,
    QVSHOP_RET_REJECTED = -300,
    QVSHOP_RET_VSTATUS_FAILED = -301,
    QVSHOP_RET_INVALID_PURCHASE = -302,
    QVSHOP_RET_NO_PAYLOAD = -303,
};

// Paid, but the game server could not be asked or gave no usable answer: leave it unsettled.
inline bool IsRetryLater(int code)
{
    return code <= -100 && code >= -199;
}

} // namespace QVShop
} // namespace QVFramework
