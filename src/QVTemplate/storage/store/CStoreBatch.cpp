#include "QVTemplate/storage/store/CStoreBatch.h"

#include <iostream>

namespace QVTemplate
{
namespace storage
{

CStoreBatch::CStoreBatch(const Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker>& worker)
    : m_spWorker(worker), m_lock(m_spWorker->GetLock()), m_transaction(m_spWorker), m_iSum(0)
{
}

CStoreBatch::~CStoreBatch() {}

void CStoreBatch::Run(const char* failureLine)
{
    m_iSum += m_spWorker->Invoke(m_adaptor);
    if (m_iSum < 0)
        std::cout << failureLine << m_iSum << std::endl;
    m_adaptor.Reset();
}

void CStoreBatch::Run(DIDoruduzorOru::DBModules::CDbPreparedStatement& statement, const char* failureLine)
{
    m_iSum += m_spWorker->Invoke(statement);
    if (m_iSum < 0)
        std::cout << failureLine << m_iSum << std::endl;
    statement.Reset();
}

int CStoreBatch::RunSingle()
{
    const int code = m_spWorker->Invoke(m_adaptor);
    m_adaptor.Reset();
    return code;
}

int CStoreBatch::Finish()
{
    m_transaction.Commit();
    return m_iSum;
}

} // namespace storage
} // namespace QVTemplate
