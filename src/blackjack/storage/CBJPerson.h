#pragma once
#include "blackjack/storage/CBJCards.h"
#include "blackjack/transaction/EBJTransactionType.h"
#include "DIDoruduzorOru/common/CJsonObject.h"
#include "QVTemplate/storage/model/game/CInGamePlayer.h"

#include <Poco/SharedPtr.h>
#include <string>
#include <vector>

namespace blackjack {
namespace storage {

// What a seated player and the dealer share: the in-game identity and the hands.
class CBJPerson : public QVTemplate::storage::CInGamePlayer, public DIDoruduzorOru::common::CJsonObject
{
public:
    typedef std::vector<Poco::SharedPtr<CBJCards>> CardsList;

    CBJPerson();
    // Shares the hand objects with the source.
    CBJPerson(const CBJPerson& other);
    CBJPerson& operator=(const CBJPerson& other);
    virtual ~CBJPerson();

    virtual CardsList GetCardsList() const;
    virtual CardsList GetCardsList();
    virtual void SetLastGameAction(const transaction::EBJTransactionType& action);
    virtual const transaction::EBJTransactionType& GetLastGameAction() const;
    virtual transaction::EBJTransactionType& GetLastGameAction();
    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;
    // Becomes a copy of person with its own hands.
    virtual void Sync(const CBJPerson& person);

    static Poco::SharedPtr<CBJCards> CreateCards();
    void AddOneHandofCards(const Poco::SharedPtr<CBJCards>& hand);
    int GetNumOfHands() const;
    Poco::SharedPtr<CBJCards> GetCards(int index) const;
    void AddCard(const Poco::SharedPtr<CBJCard>& card, int index);
    void AddCards(const Poco::SharedPtr<CBJCards>& hand, int index);
    void DoubleBet(int index);
    long long GetCurrentBetSum() const;
    void ClearCards();
    bool SetTranType(const std::string& text);

protected:
    // Replaces every hand by a clone of it.
    void CloneHands();
    Poco::SharedPtr<CBJCards> HandAtOrNew(int index);

private:
    void BindPersonJson();
    Poco::SharedPtr<CBJCards> MakeCards();

    CardsList m_vCardsList;
    transaction::EBJTransactionType m_eLastGameAction;
};

} // namespace storage
} // namespace blackjack
