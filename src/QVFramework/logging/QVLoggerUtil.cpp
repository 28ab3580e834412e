#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {

QVLoggerUtil::QVLoggerUtil() : m_pLogger(nullptr) {}

QVLoggerUtil::~QVLoggerUtil()
{
    delete m_pLogger;
}

void QVLoggerUtil::SetQVLogger(IQVLogger* logger)
{
    if (logger == m_pLogger)
        return;
    delete m_pLogger;
    m_pLogger = logger;
}

IQVLogger* QVLoggerUtil::GetQVLogger()
{
    return m_pLogger;
}

} // namespace QVFramework
