/*
 * Holds the ids and action common to the transaction kinds and counts references to the object
 * itself. Poco::AutoPtr drives the count through duplicate and release, and the last release
 * deletes the object, so a counted transaction must live on the heap.
 */
#include "blackjack/transaction/model/CBJTransactionBase.h"

#include <limits>

namespace blackjack {
namespace transaction {

// The count starts at 1 because Poco::AutoPtr takes over a raw pointer without calling duplicate.
CBJTransactionBase::CBJTransactionBase() : m_iRefCount(1), m_llTranCatId(0), m_llTranId(0), m_llPlayerId(0) {}
CBJTransactionBase::~CBJTransactionBase() = default;

namespace {
const int kTranIdOutOfRange = -19320;
}

DIDoruduzorOru::common::CResult CBJTransactionBase::PostMap(const DIDoruduzorOru::common::CResult& result)
{
    DIDoruduzorOru::common::CResult out = result;
    // Both neighbours must fit in 64 bits: 9223372036854775807 is refused because adding 1 would
    // overflow, while 9223372036854775806 passes.
    if (m_llTranId == std::numeric_limits<long long>::max() || m_llTranId == std::numeric_limits<long long>::min())
        out.AddResult(kTranIdOutOfRange, "transaction id leaves no room for its neighbours");
    return out;
}

int CBJTransactionBase::duplicate() { return ++m_iRefCount; }

int CBJTransactionBase::release()
{
    // The atomic decrement gives 0 to one caller, and the local copy is needed because the member
    // is gone after the delete.
    const int count = --m_iRefCount;
    if (count == 0)
        delete this;
    return count;
}

void CBJTransactionBase::SetTranCatId(const long long& value) { m_llTranCatId = value; }
const long long& CBJTransactionBase::GetTranCatId() const { return m_llTranCatId; }
long long& CBJTransactionBase::GetTranCatId() { return m_llTranCatId; }
void CBJTransactionBase::SetTranId(const long long& value) { m_llTranId = value; }
const long long& CBJTransactionBase::GetTranId() const { return m_llTranId; }
long long& CBJTransactionBase::GetTranId() { return m_llTranId; }
void CBJTransactionBase::SetPlayerId(const long long& value) { m_llPlayerId = value; }
const long long& CBJTransactionBase::GetPlayerId() const { return m_llPlayerId; }
long long& CBJTransactionBase::GetPlayerId() { return m_llPlayerId; }
void CBJTransactionBase::SetAction(const ActionPtr& value) { m_pAction = value; }
CBJTransactionBase::ActionPtr CBJTransactionBase::GetAction() const { return m_pAction; }
CBJTransactionBase::ActionPtr CBJTransactionBase::GetAction() { return m_pAction; }

} // namespace transaction
} // namespace blackjack
