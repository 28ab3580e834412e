#include "DIDoruduzorOru/DBModules/CDbTransaction.h"

#include <cstdint>

namespace DIDoruduzorOru {
namespace DBModules {

CDbTransaction::CDbTransaction(const Poco::SharedPtr<CDbWorker>& worker) : m_pWorker(worker), m_bEnded(false)
{
    if (m_pWorker->IsTransaction())
    {
        // The object's address is unique among the transactions open at the same time.
        m_strSavePoint = "trans_sp_" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
        m_pWorker->BeginSavePoint(m_strSavePoint);
    }
    else
    {
        m_pWorker->BeginTrans();
    }
}

CDbTransaction::~CDbTransaction()
{
    try
    {
        Rollback();
    }
    catch (...)
    {
        // A destructor must not throw; the outer transaction still decides what reaches the file.
    }
}

void CDbTransaction::Commit()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (m_strSavePoint.empty())
        m_pWorker->CommitTrans();
    else
        m_pWorker->CommitSavePoint(m_strSavePoint);
}

void CDbTransaction::Rollback()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (m_strSavePoint.empty())
    {
        m_pWorker->RollbackTrans();
    }
    else
    {
        m_pWorker->RollbackSavePoint(m_strSavePoint);
    }
}

} // namespace DBModules
} // namespace DIDoruduzorOru
