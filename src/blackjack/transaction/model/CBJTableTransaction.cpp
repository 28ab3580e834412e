/*
 * Builds a table transaction around one action object created up front. The constructor marks it
 * as a table action and shares it with the base class, so that mapping "table_action" fills the
 * object that both GetTableAction and GetAction return. The gamble, room and table ids have no
 * attribute bound here and are set through their accessors.
 */
#include "blackjack/transaction/model/CBJTableTransaction.h"

namespace blackjack {
namespace transaction {

CBJTableTransaction::CBJTableTransaction() : m_pTableAction(new CBJGameAction()), m_iGambleId(0), m_iRoomId(0), m_llTableId(0)
{
    // The flag is set before any JSON is mapped, so the action is already in table mode when its
    // fields are read.
    m_pTableAction->SetIsTableAction(true);
    SetAction(ActionPtr(m_pTableAction.get(), true));
    BindJsonAttributes();
}

CBJTableTransaction::~CBJTableTransaction() = default;

void CBJTableTransaction::BindJsonAttributes()
{
    AddAttribute<CBJTransactionBase, long long>(this, "ttid", &CBJTransactionBase::SetTranId);
    AddAttribute<CBJTransactionBase, long long>(this, "pid", &CBJTransactionBase::SetPlayerId);
    // OwnAction hands back the existing object; a new one would leave the base class holding an
    // unfilled action.
    AddChildAttribute<CBJTableTransaction, Poco::AutoPtr<CBJGameAction>>(
        this, "table_action", &CBJTableTransaction::SetTableAction, &CBJTableTransaction::OwnAction);
}

Poco::AutoPtr<CBJGameAction> CBJTableTransaction::OwnAction() { return m_pTableAction; }

// Swaps m_pTableAction alone; the base class keeps its own pointer until SetAction is called.
void CBJTableTransaction::SetTableAction(const Poco::AutoPtr<CBJGameAction>& value) { m_pTableAction = value; }
Poco::AutoPtr<CBJGameAction> CBJTableTransaction::GetTableAction() const { return m_pTableAction; }
Poco::AutoPtr<CBJGameAction> CBJTableTransaction::GetTableAction() { return m_pTableAction; }
void CBJTableTransaction::SetGambleId(const int& value) { m_iGambleId = value; }
const int& CBJTableTransaction::GetGambleId() const { return m_iGambleId; }
int& CBJTableTransaction::GetGambleId() { return m_iGambleId; }
void CBJTableTransaction::SetRoomId(const int& value) { m_iRoomId = value; }
const int& CBJTableTransaction::GetRoomId() const { return m_iRoomId; }
int& CBJTableTransaction::GetRoomId() { return m_iRoomId; }
void CBJTableTransaction::SetTableId(const long long& value) { m_llTableId = value; }
const long long& CBJTableTransaction::GetTableId() const { return m_llTableId; }
long long& CBJTableTransaction::GetTableId() { return m_llTableId; }

} // namespace transaction
} // namespace blackjack
