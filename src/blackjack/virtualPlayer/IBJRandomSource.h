#pragma once

namespace blackjack {
namespace virtualPlayer {

// Where the virtual player's draws come from; the C library's 48-bit generator unless a test
// gives its own.
class IBJRandomSource
{
public:
    virtual ~IBJRandomSource() {}
    virtual void Seed(long seed) = 0;
    virtual long Next() = 0; // non-negative
};

class CBJLrand48Source : public IBJRandomSource
{
public:
    void Seed(long seed) override;
    long Next() override;
    static IBJRandomSource* Instance();
};

} // namespace virtualPlayer
} // namespace blackjack
