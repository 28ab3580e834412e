#pragma once
#include "QVFramework/email/IQVEmail.h"

namespace QVFramework {

// Opens the device's e-mail composer.
class CQVEmail : public IQVEmail
{
public:
    void SendEmail(const std::string& subject, const std::string& message) override;
};

} // namespace QVFramework
