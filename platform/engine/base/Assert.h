#pragma once
// The engine's assertion: never aborts. A failure is logged and shown in the (recorded,
// non-blocking) message box titled "Assert error" with "<file> function:<function> line:<line>".

namespace engine {

class Assert
{
public:
    static void fail(const char* file, const char* function, int line);
};

} // namespace engine

#define ENGINE_ASSERT(cond)                                                                                      \
    do                                                                                                           \
    {                                                                                                            \
        if (!(cond))                                                                                             \
            ::engine::Assert::fail(__FILE__, __FUNCTION__, __LINE__);                                           \
    } while (0)
