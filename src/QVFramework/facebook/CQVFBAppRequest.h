#pragma once
#include <string>

namespace QVFramework {
namespace QVFacebook {

// One pending app request (a gift or an invitation sent to the user).
class CQVFBAppRequest
{
public:
    std::string strRequestId;
    std::string strSenderId;
    std::string strSenderName;
    std::string strData;
    std::string strMessage;
    std::string strCreatedTime;
};

} // namespace QVFacebook
} // namespace QVFramework
