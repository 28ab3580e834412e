#pragma once
#include <string>

namespace QVFramework {

// The e-mail bridge class is not cached at load, so this reaches Java only from a thread that
// came from Java (the render thread); elsewhere it does nothing.
class CQVEmailCpp2Java
{
public:
    static const char* const kClassName;

    CQVEmailCpp2Java() = delete;
    static void SendEmail(const std::string& subject, const std::string& message);
};

} // namespace QVFramework
