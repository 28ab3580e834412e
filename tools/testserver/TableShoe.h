#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace testserver {

// Six decks, shuffled from a seed; cards put on top by a test come out first, in order.
class TableShoe
{
public:
    explicit TableShoe(std::uint64_t seed);
    void Script(const std::vector<int>& codes);
    int Draw();
    size_t ScriptedLeft() const { return m_scripted.size(); }

private:
    void Refill();

    std::mt19937_64 m_random;
    std::deque<int> m_scripted;
    std::vector<int> m_cards;
};

} // namespace testserver
