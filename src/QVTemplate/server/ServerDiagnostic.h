#pragma once
#include <string>

namespace QVTemplate {
namespace server {

// One diagnostic line on standard output: "<file>:<function>:<line>: <message>".
// Callers pass names, sizes and codes only, never a field's value or a reply body.
void WriteServerDiagnostic(const char* file, const char* function, int line, const std::string& message);

} // namespace server
} // namespace QVTemplate

#define QV_SERVER_DIAG(msg) ::QVTemplate::server::WriteServerDiagnostic(__FILE__, __func__, __LINE__, (msg))
