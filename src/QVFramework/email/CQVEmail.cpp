/*
 * Hands the e-mail's subject and message straight on to the static Java bridge.
 */
#include "QVFramework/email/CQVEmail.h"

#include "QVFramework/email/CQVEmailCpp2Java.h"

namespace QVFramework {

void CQVEmail::SendEmail(const std::string& subject, const std::string& message)
{
    CQVEmailCpp2Java::SendEmail(subject, message);
}

} // namespace QVFramework
