#pragma once

namespace QVTemplate { namespace utils {

// Where the client-side draws of the mini-games come from: the C library's 48-bit generator
// (srand48 / lrand48) unless a test installs a source of its own to replay a draw.
class IRandomSource
{
public:
    virtual ~IRandomSource() {}
    virtual void Seed(long seed) = 0;
    virtual long Next() = 0; // non-negative
};

class CRandomSource
{
public:
    static void Seed(long seed);
    static long Next();
    // Null puts the C library's generator back. Not owned.
    static void Set(IRandomSource* source);
};

}} // namespace QVTemplate::utils
