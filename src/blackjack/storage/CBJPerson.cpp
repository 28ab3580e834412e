/*
 * Keeps a person's hands and last action, fills them from JSON and applies cards and bets to them.
 * Map reads the action itself and leaves the rest to the JSON base, where the "hand" binding names
 * MakeCards to create a hand and AddOneHandofCards to append it. Hands are shared pointers:
 * copying or assigning a person shares them, and Sync then clones them.
 */
#include "blackjack/storage/CBJPerson.h"
#include "QVTemplate/utils/ChipsUtil.h"

namespace blackjack {
namespace storage {

CBJPerson::CBJPerson() : m_eLastGameAction(transaction::EBJTransactionType_None)
{
    BindPersonJson();
}

// The JSON base starts fresh instead of being copied, because bindings are registered with the
// address of the object they fill; copied ones would still point at the source. Assignment leaves
// that base alone for the same reason.
CBJPerson::CBJPerson(const CBJPerson& other)
    : QVTemplate::storage::CInGamePlayer(other)
    , DIDoruduzorOru::common::CJsonObject()
    , m_vCardsList(other.m_vCardsList)
    , m_eLastGameAction(other.m_eLastGameAction)
{
    BindPersonJson();
}

CBJPerson& CBJPerson::operator=(const CBJPerson& other)
{
    if (this != &other)
    {
        QVTemplate::storage::CInGamePlayer::operator=(other);
        m_vCardsList = other.m_vCardsList;
        m_eLastGameAction = other.m_eLastGameAction;
    }
    return *this;
}

CBJPerson::~CBJPerson() = default;

void CBJPerson::BindPersonJson()
{
    AddArrayAttribute<CBJPerson, Poco::SharedPtr<CBJCards>>(this, "hand", &CBJPerson::AddOneHandofCards,
                                                            &CBJPerson::MakeCards, true);
}

Poco::SharedPtr<CBJCards> CBJPerson::MakeCards() { return CreateCards(); }
Poco::SharedPtr<CBJCards> CBJPerson::CreateCards() { return Poco::SharedPtr<CBJCards>(new CBJCards()); }

CBJPerson::CardsList CBJPerson::GetCardsList() const { return m_vCardsList; }
CBJPerson::CardsList CBJPerson::GetCardsList() { return m_vCardsList; }
void CBJPerson::SetLastGameAction(const transaction::EBJTransactionType& action) { m_eLastGameAction = action; }
const transaction::EBJTransactionType& CBJPerson::GetLastGameAction() const { return m_eLastGameAction; }
transaction::EBJTransactionType& CBJPerson::GetLastGameAction() { return m_eLastGameAction; }

DIDoruduzorOru::common::CResult CBJPerson::Map(const Json::Value& json)
{
    // Indexing a non-object by key is an error in JsonCpp, hence the check. A missing or
    // non-string action resets the last action to Null, while a string that SetTranType does not
    // know leaves the previous action in place.
    if (json.isObject())
    {
        const Json::Value& action = json["action"];
        if (action.isString())
            SetTranType(action.asString());
        else
            m_eLastGameAction = transaction::EBJTransactionType_Null;
    }
    return DIDoruduzorOru::common::CJsonObject::Map(json);
}

void CBJPerson::Sync(const CBJPerson& person)
{
    if (this != &person)
        CBJPerson::operator=(person);
    // Must follow the assignment, which leaves both persons pointing at the same hands; without it
    // a card dealt to one would show up in the other.
    CloneHands();
}

void CBJPerson::CloneHands()
{
    for (auto& hand : m_vCardsList)
        if (hand)
            hand = hand->Clone();
}

void CBJPerson::AddOneHandofCards(const Poco::SharedPtr<CBJCards>& hand)
{
    if (hand)
        m_vCardsList.push_back(hand);
}

int CBJPerson::GetNumOfHands() const { return static_cast<int>(m_vCardsList.size()); }

Poco::SharedPtr<CBJCards> CBJPerson::GetCards(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_vCardsList.size())
        return Poco::SharedPtr<CBJCards>();
    return m_vCardsList[index];
}

// A new hand goes to the end whatever the index: with one hand, index 3 creates it at position 1.
// The index matches the new hand only when it equals the current count.
Poco::SharedPtr<CBJCards> CBJPerson::HandAtOrNew(int index)
{
    Poco::SharedPtr<CBJCards> hand = GetCards(index);
    if (hand.isNull())
    {
        hand = CreateCards();
        m_vCardsList.push_back(hand);
    }
    return hand;
}

void CBJPerson::AddCard(const Poco::SharedPtr<CBJCard>& card, int index)
{
    HandAtOrNew(index)->AddCard(card);
}

void CBJPerson::AddCards(const Poco::SharedPtr<CBJCards>& hand, int index)
{
    // Fetched before the null test, so a null hand still creates an empty target when the index
    // has none.
    Poco::SharedPtr<CBJCards> target = HandAtOrNew(index);
    if (hand)
        target->AddCards(*hand);
}

// Changes only the hand's bet and flag; no chips are taken here. A missing hand is ignored.
void CBJPerson::DoubleBet(int index)
{
    Poco::SharedPtr<CBJCards> hand = GetCards(index);
    if (hand.isNull())
        return;
    hand->SetBet(QVTemplate::utils::ChipsUtil::Times(hand->GetBet(), 2));
    hand->SetIsDoubled(true);
}

long long CBJPerson::GetCurrentBetSum() const
{
    long long sum = 0;
    for (const auto& hand : m_vCardsList)
        if (hand)
            sum = QVTemplate::utils::ChipsUtil::Plus(sum, hand->GetBet());
    return sum;
}

void CBJPerson::ClearCards() { m_vCardsList.clear(); }

bool CBJPerson::SetTranType(const std::string& text)
{
    // Left uninitialised, so it may be read only after the conversion succeeds; on failure the
    // stored action stays untouched.
    transaction::EBJTransactionType type;
    if (!transaction::EBJTransactionTypeFromString(text, type))
        return false;
    m_eLastGameAction = type;
    return true;
}

} // namespace storage
} // namespace blackjack
