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
    // Cards of one hand, out before any other until EndHand, which drops what the hand left of
    // them: a hand played otherwise than planned passes none of its cards on to the next.
    void ScriptHand(const std::vector<int>& codes);
    void EndHand() { m_hand.clear(); }
    int Draw();

private:
    void Refill();

    std::mt19937_64 m_random;
    std::deque<int> m_hand;
    std::deque<int> m_scripted;
    std::vector<int> m_cards;
};

} // namespace testserver
