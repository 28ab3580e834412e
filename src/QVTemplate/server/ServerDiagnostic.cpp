#include "QVTemplate/server/ServerDiagnostic.h"

#include <cstdio>
#include <cstring>

namespace QVTemplate {
namespace server {

void WriteServerDiagnostic(const char* file, const char* function, int line, const std::string& message)
{
    const char* base = std::strrchr(file, '/');
    // One fprintf per line so concurrent workers do not interleave inside a line.
    std::fprintf(stdout, "%s:%s:%d: %s\n", base ? base + 1 : file, function, line, message.c_str());
    std::fflush(stdout);
}

} // namespace server
} // namespace QVTemplate
