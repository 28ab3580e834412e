#pragma once
#include <string>

namespace QVFramework {
namespace QVFacebook {

// The outcome that comes with every Facebook answer.
class CQVFBResponseStatus
{
public:
    bool bIsSuccess = true;
    int iErrorCode = 0;
    std::string strErrorMsg;
};

} // namespace QVFacebook
} // namespace QVFramework
