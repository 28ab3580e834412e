#pragma once

namespace QVFramework {

// Told which button of a native alert view was pressed (numbered by the Java side). Called on the
// Java thread that reports it.
class IQVDeviceUtilsHandler
{
public:
    virtual void OnAlertViewEvent(int buttonIndex) = 0;

protected:
    ~IQVDeviceUtilsHandler() = default;
};

} // namespace QVFramework
