/*
 * Formats the failure's location once, sends the text to the log and the message box, then returns
 * so the caller carries on.
 */
#include "engine/base/Assert.h"

#include "engine/debug/ConsoleLog.h"
#include "engine/debug/MessageBox.h"

#include <cstdio>
#include <string>

namespace engine {

void Assert::fail(const char* file, const char* function, int line)
{
    // snprintf cuts longer text to fit this buffer, terminator included.
    char text[1024];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", file ? file : "", function ? function : "", line);
    Log("Assert failed: %s", text);
    MessageBox::show(text, "Assert error");
}

} // namespace engine
