/*
 * Interface for sending an e-mail, given its subject and message.
 */
#pragma once
#include <string>

namespace QVFramework {

class IQVEmail
{
public:
    virtual ~IQVEmail() {}
    virtual void SendEmail(const std::string& subject, const std::string& message) = 0;
};

} // namespace QVFramework
