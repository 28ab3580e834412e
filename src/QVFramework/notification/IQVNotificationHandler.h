#pragma once
#include <string>

namespace QVFramework {

// Token outcome: passed through from Java for a token request; 1 = registered, 4 = failed for
// the device upload.
typedef int ERequestTokenError;

// The app's side of the push bridge: the token and the device upload.
class IQVNotificationHandler
{
public:
    virtual void OnRegisterDevice(ERequestTokenError code) = 0;
    virtual void OnRequestToken(ERequestTokenError code, const std::string& token) = 0;

protected:
    ~IQVNotificationHandler() = default;
};

} // namespace QVFramework
