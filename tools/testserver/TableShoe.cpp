/*
 * Deals card codes from three sources in fixed order: the planned hand, the scripted cards, then a
 * shuffled shoe of 312 cards that is filled again when a draw finds it empty. The same seed and
 * calls give the same cards.
 */
#include "testserver/TableShoe.h"

#include <algorithm>

namespace testserver {

TableShoe::TableShoe(std::uint64_t seed) : m_random(seed) {}

void TableShoe::Script(const std::vector<int>& codes)
{
    m_scripted.insert(m_scripted.end(), codes.begin(), codes.end());
}

void TableShoe::ScriptHand(const std::vector<int>& codes)
{
    // Replaces a hand planned earlier, whereas Script adds behind the cards still waiting.
    m_hand.assign(codes.begin(), codes.end());
}

void TableShoe::Refill()
{
    m_cards.clear();
    for (int deck = 0; deck < 6; ++deck)
        for (int code = 1; code <= 52; ++code)
            m_cards.push_back(code);
    std::shuffle(m_cards.begin(), m_cards.end(), m_random);
}

int TableShoe::Draw()
{
    if (!m_hand.empty())
    {
        const int code = m_hand.front();
        m_hand.pop_front();
        return code;
    }
    if (!m_scripted.empty())
    {
        const int code = m_scripted.front();
        m_scripted.pop_front();
        return code;
    }
    if (m_cards.empty())
        Refill();
    const int code = m_cards.back();
    m_cards.pop_back();
    return code;
}

} // namespace testserver
