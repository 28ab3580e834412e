/*
 * Owns the current logger and hands it out, optionally filtered by level.
 */
#include "QVFramework/logging/QVLoggerUtil.h"

#include "QVFramework/logging/CConsoleLogger.h"

namespace QVFramework {

QVLoggerUtil::QVLoggerUtil() : m_pLogger(nullptr), m_bConsole(false) {}

QVLoggerUtil::~QVLoggerUtil()
{
    delete m_pLogger;
}

void QVLoggerUtil::SetQVLogger(IQVLogger* logger)
{
    // Setting the same logger again must not delete it.
    if (logger == m_pLogger)
        return;
    delete m_pLogger;
    m_pLogger = logger;
    // Checked once here, so level queries need no cast; a null logger gives false.
    m_bConsole = dynamic_cast<CConsoleLogger*>(logger) != nullptr;
}

IQVLogger* QVLoggerUtil::GetQVLogger()
{
    return m_pLogger;
}

IQVLogger* QVLoggerUtil::GetQVLogger(int level)
{
    // Null tells the caller to skip the message; loggers of other types are returned whatever the
    // level.
    if (m_bConsole && level > CConsoleLogger::CurrentLevel())
        return nullptr;
    return m_pLogger;
}

} // namespace QVFramework
