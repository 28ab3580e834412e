#pragma once
#include "QVFramework/logging/IQVLogger.h"
#include "QVFramework/util/Singleton.h"

namespace QVFramework {

// Holds the process's one logger. Set once at start-up, before other threads exist.
class QVLoggerUtil
{
public:
    QVLoggerUtil();
    ~QVLoggerUtil();
    QVLoggerUtil(const QVLoggerUtil&) = delete;
    QVLoggerUtil& operator=(const QVLoggerUtil&) = delete;

    void SetQVLogger(IQVLogger* logger);
    IQVLogger* GetQVLogger();
    // The held logger when it would write a line of this level, else null: a caller asks before
    // building its arguments, so a line below the console logger's filter costs no formatting. A
    // logger of another kind filters for itself and is always handed out.
    IQVLogger* GetQVLogger(int level);

private:
    IQVLogger* m_pLogger;
    bool m_bConsole;
};

} // namespace QVFramework

// Base name of the current source file, as callers pass it to the logger.
#define QV_FILE_NAME (__builtin_strrchr(__FILE__, '/') ? __builtin_strrchr(__FILE__, '/') + 1 : __FILE__)

// Logs through the holder with this file and function; skipped, arguments unevaluated, when no
// logger is set or the line is below its level.
#define QV_LOG(level, ...)                                                                            \
    do                                                                                                \
    {                                                                                                 \
        ::QVFramework::IQVLogger* qvLogger__ =                                                        \
            ::QVFramework::Singleton<::QVFramework::QVLoggerUtil>::Instance()->GetQVLogger(level);    \
        if (qvLogger__)                                                                               \
            qvLogger__->Log(QV_FILE_NAME, __func__, (level), __VA_ARGS__);                            \
    } while (0)

#define QV_LOG_ERROR(...) QV_LOG(::QVFramework::IQVLogger::LOG_LEVEL_ERROR, __VA_ARGS__)
#define QV_LOG_WARNING(...) QV_LOG(::QVFramework::IQVLogger::LOG_LEVEL_WARNING, __VA_ARGS__)
#define QV_LOG_INFO(...) QV_LOG(::QVFramework::IQVLogger::LOG_LEVEL_INFORMATION, __VA_ARGS__)
#define QV_LOG_DEBUG(...) QV_LOG(::QVFramework::IQVLogger::LOG_LEVEL_DEBUG, __VA_ARGS__)
