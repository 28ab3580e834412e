#include "blackjack/transaction/CBJConflictResolver.h"

#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/transaction/model/CBJGameAction.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/task/CAbstractTask.h"

#include <Poco/Exception.h>

namespace blackjack {
namespace transaction {

CBJConflictResolver::CBJConflictResolver() {}

CBJConflictResolver::~CBJConflictResolver() {}

void CBJConflictResolver::SetGameTranScheduler(const Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>>& s)
{
    m_spGameScheduler = s;
}

void CBJConflictResolver::SetBlackJackManager(const Poco::SharedPtr<manager::CBJBlackJackManager>& manager)
{
    m_spManager = manager;
}

Poco::SharedPtr<manager::CBJBlackJackManager> CBJConflictResolver::GetBlackJackManager() const { return m_spManager; }
Poco::SharedPtr<manager::CBJBlackJackManager> CBJConflictResolver::GetBlackJackManager() { return m_spManager; }
std::vector<CBJConflictResolver::ItemPtr> CBJConflictResolver::GetConflictItemList() const { return m_vItems; }
std::vector<CBJConflictResolver::ItemPtr> CBJConflictResolver::GetConflictItemList() { return m_vItems; }

void CBJConflictResolver::AddConflictItem(const ItemPtr& item)
{
    m_vItems.push_back(item);
}

bool CBJConflictResolver::IsNonByPassAction(const Poco::AutoPtr<CBJGameTransaction>& t)
{
    if (t.isNull())
        throw Poco::NullPointerException("CBJConflictResolver::IsNonByPassAction");
    Poco::AutoPtr<CBJGameTransaction> tran = t;
    CBJTransactionBase::ActionPtr action = tran->GetAction();
    CBJGameAction* game = dynamic_cast<CBJGameAction*>(action.get());
    if (!game)
        return false;
    switch (game->GetTranType())
    {
    case EBJTransactionType_Hit:
    case EBJTransactionType_Stand:
    case EBJTransactionType_Double:
    case EBJTransactionType_Split:
    case EBJTransactionType_Insure:
    case EBJTransactionType_Next:
        return true;
    default:
        return false;
    }
}

void CBJConflictResolver::Resolve()
{
    if (m_spGameScheduler.isNull())
        throw Poco::NullPointerException("CBJConflictResolver has no game scheduler");
    for (size_t i = 0; i < m_vItems.size(); ++i)
    {
        ItemPtr item = m_vItems[i];
        if (item.isNull() || item->GetServerDataAction().isNull())
            throw Poco::NullPointerException("CBJConflictResolver::Resolve empty item");
        Poco::SharedPtr<server::CBJGameActionServerData> request = item->GetServerDataAction();
        const long long gameId = request->GetGameId();
        const long long pid = item->GetPid();
        const long long from = item->GetFromGameTransId();
        const long long to = item->GetTargetGameTransId();
        std::vector<Poco::AutoPtr<CBJGameTransaction>> list;
        if (!m_spGameScheduler->GetTransaction(list, gameId, pid, from, to))
        {
            QV_LOG_DEBUG("CBJConflictResolver::Resolve failed to get tran list for game id %lld pid %lld from tid %lld "
                         "to tid %lld",
                         gameId, pid, from, to);
            continue;
        }
        for (const Poco::AutoPtr<CBJGameTransaction>& t : list)
        {
            if (IsNonByPassAction(t))
            {
                m_vItems.erase(m_vItems.begin() + static_cast<long>(i));
                QV_LOG_DEBUG("CBJConflictResolver::Resolve unable to resolve the conflict for game id %lld pid %lld "
                             "from tid %lld to tid %lld",
                             gameId, pid, from, to);
                return;
            }
        }
        if (!list.empty())
        {
            request->SetSnForCheck(list.back()->GetTranId());
            ResendRequest(item);
        }
    }
    m_vItems.clear();
}

void CBJConflictResolver::ResendRequest(const ItemPtr& item)
{
    if (item.isNull() || item->GetServerDataAction().isNull())
        throw Poco::NullPointerException("CBJConflictResolver::ResendRequest empty item");
    if (m_spManager.isNull())
        throw Poco::NullPointerException("CBJConflictResolver has no blackjack manager");
    Poco::SharedPtr<server::CBJGameActionServerData> request = item->GetServerDataAction();
    QV_LOG_DEBUG("CBJConflictResolver::ResendRequest for game id %lld pid %lld OP %d with SN %lld",
                 request->GetGameId(), item->GetPid(), item->GetOp(), request->GetSnForCheck());
    Poco::SharedPtr<server::CBJGameActionServerData> copy(new server::CBJGameActionServerData(*request));
    copy->ResetResponseData();
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data(new QVTemplate::server::CQVServerData());
    data->SetAction(copy);
    data->SetRetryCount(5);
    m_spManager->SendServerData(QVTemplate::task::CAbstractTask::GenerateTaskId(), item->GetHandler(), data,
                                item->GetOp());
}

} // namespace transaction
} // namespace blackjack
