/*
 * The interface through which messages reach a logger, with or without their source location, and
 * through which its level, path and rotation are set.
 */
#pragma once

namespace QVFramework {

class IQVLogger
{
public:
    // Numbered like Poco::Message priorities; lower is more severe.
    enum ELogLevel
    {
        LOG_LEVEL_FATAL = 1,
        LOG_LEVEL_CRITICAL = 2,
        LOG_LEVEL_ERROR = 3,
        LOG_LEVEL_WARNING = 4,
        LOG_LEVEL_NOTICE = 5,
        LOG_LEVEL_INFORMATION = 6,
        LOG_LEVEL_DEBUG = 7,
        LOG_LEVEL_TRACE = 8,
    };

    enum ELogRotateType
    {
        LOG_ROTATE_NONE = 0,
        LOG_ROTATE_BY_SIZE = 1,
        LOG_ROTATE_BY_TIME = 2,
    };

    // Virtual because QVLoggerUtil deletes its logger through this type.
    virtual ~IQVLogger() {}
    virtual void Log(const int& level, const char* format, ...) = 0;
    virtual void Log(const char* file, const char* function, const int& level, const char* format, ...) = 0;
    virtual int SetPath(const char* path) = 0;
    // CConsoleLogger returns the level in force before the call; an implementation should keep to
    // that.
    virtual ELogLevel SetLevel(const ELogLevel& level) = 0;
    virtual int SetRotation(ELogRotateType type, const int& value) = 0;
};

} // namespace QVFramework
