/*
 * Declares the payload object of a game or table transaction, which is both a JSON-mapped object
 * and a QVTemplate action. JSON comes in through Map, directly or by way of ProcessResponse, and
 * the private adders gather array elements into the card and receiver lists. One class covers many
 * kinds of action, so the fields that a payload does not mention keep their starting values, and
 * GetTranType tells a reader which kind it has.
 */
#pragma once
#include "blackjack/storage/CBJCards.h"
#include "blackjack/transaction/model/CBJReward.h"
#include "blackjack/transaction/EBJGameStage.h"
#include "blackjack/transaction/EBJTransactionType.h"
#include "DIDoruduzorOru/common/CJsonObject.h"
#include "QVTemplate/storage/action/game/CWSActionAbstract.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>
#include <vector>

namespace blackjack {
namespace transaction {

// The payload of a game transaction: what happened, with its cards, bet and reward.
class CBJGameAction : public DIDoruduzorOru::common::CJsonObject, public QVTemplate::storage::CWSActionAbstract
{
public:
    // Passed to the CWSActionAbstract constructor together with the game category, so a
    // CBJGameAction is built with action type 2000.
    static const int s_iACTION_TYPE = 2000;

    CBJGameAction();
    ~CBJGameAction() override;

    // Reads "action" itself and leaves the bound keys to the base. The table-action flag must
    // already be set, because it decides how "leave", "start" and "end" are understood.
    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;

    virtual void SetTranType(const EBJTransactionType& value);
    virtual const EBJTransactionType& GetTranType() const;
    virtual EBJTransactionType& GetTranType();
    // Input to Map, not a result of it: no JSON key is bound to this flag in the constructor.
    virtual void SetIsTableAction(const bool& value);
    virtual const bool& GetIsTableAction() const;
    virtual bool& GetIsTableAction();
    // Bets stay 64-bit.
    virtual void SetBet(const long long& value);
    virtual const long long& GetBet() const;
    virtual long long& GetBet();
    virtual void SetReward(const Poco::SharedPtr<CBJReward>& value);
    virtual Poco::SharedPtr<CBJReward> GetReward() const;
    virtual Poco::SharedPtr<CBJReward> GetReward();
    // Shares the given object instead of copying its cards; a null pointer removes the list.
    virtual void SetCards(const Poco::SharedPtr<storage::CBJCards>& value);
    virtual Poco::SharedPtr<storage::CBJCards> GetCards() const;
    virtual Poco::SharedPtr<storage::CBJCards> GetCards();
    virtual void SetAllCards(const Poco::SharedPtr<storage::CBJCards>& value);
    virtual Poco::SharedPtr<storage::CBJCards> GetAllCards() const;
    virtual Poco::SharedPtr<storage::CBJCards> GetAllCards();
    virtual void SetGameId(const long long& value);
    virtual const long long& GetGameId() const;
    virtual long long& GetGameId();
    virtual void SetNextGameId(const long long& value);
    virtual const long long& GetNextGameId() const;
    virtual long long& GetNextGameId();
    virtual void SetHandIndex(const int& value);
    virtual const int& GetHandIndex() const;
    virtual int& GetHandIndex();
    virtual void SetGameStage(const int& value);
    virtual const int& GetGameStage() const;
    virtual int& GetGameStage();
    virtual void SetSplitCards(const Poco::SharedPtr<storage::CBJCards>& value);
    virtual Poco::SharedPtr<storage::CBJCards> GetSplitCards() const;
    virtual Poco::SharedPtr<storage::CBJCards> GetSplitCards();
    virtual void SetSplitHandIndex(const int& value);
    virtual const int& GetSplitHandIndex() const;
    virtual int& GetSplitHandIndex();
    virtual void SetIsInsuranceBought(const bool& value);
    virtual const bool& GetIsInsuranceBought() const;
    virtual bool& GetIsInsuranceBought();
    virtual void SetItemId(const long long& value);
    virtual const long long& GetItemId() const;
    virtual long long& GetItemId();
    virtual void SetItemSenderId(const long long& value);
    virtual const long long& GetItemSenderId() const;
    virtual long long& GetItemSenderId();
    // Returned by value and without a setter; the list is filled from "to_pid" through
    // AddReceiver.
    virtual std::vector<long long> GetItemReceiverIdList() const;
    virtual std::vector<long long> GetItemReceiverIdList();
    virtual void SetGiftDuration(const int& value);
    virtual const int& GetGiftDuration() const;
    virtual int& GetGiftDuration();
    virtual void SetLevel(const int& value);
    virtual const int& GetLevel() const;
    virtual int& GetLevel();
    // The entry point from the action side; it forwards to Map and reduces the result code to
    // success or failure.
    bool ProcessResponse(Json::Value& response) override;
    // Receives the "stage" key; being virtual, it lets a derived class treat the incoming number
    // differently.
    virtual void ConvGameStage(const int& value);

private:
    void AddCardCode(const int& code);
    void AddAllCardCode(const int& code);
    void AddSplitCardCode(const int& code);
    void AddReceiver(const long long& id);
    Poco::SharedPtr<CBJReward> MakeReward();

    // None until Map or a setter runs, Null when "action" was no string, otherwise the recognised
    // type.
    EBJTransactionType m_eTranType;
    bool m_bIsTableAction;
    long long m_llBet;
    // Null unless a reward was set, so test it before use.
    Poco::SharedPtr<CBJReward> m_pReward;
    // The three card pointers are independent and are created only when a first code arrives; test
    // them for null before use.
    Poco::SharedPtr<storage::CBJCards> m_pCards;
    Poco::SharedPtr<storage::CBJCards> m_pAllCards;
    long long m_llGameId;
    long long m_llNextGameId;
    int m_iHandIndex;
    // Held as an int, unlike the enum field of the same purpose in CBJGameStatus.
    int m_iGameStage;
    Poco::SharedPtr<storage::CBJCards> m_pSplitCards;
    int m_iSplitHandIndex;
    bool m_bIsInsuranceBought;
    long long m_llItemId;
    long long m_llItemSenderId;
    std::vector<long long> m_vItemReceiverIdList;
    int m_iGiftDuration;
    int m_iLevel;
};

// AutoPtr relies on duplicate() and release(), which this class does not declare and so takes from
// a base. Do not also put the object under a SharedPtr, which would keep a second, separate count.
typedef Poco::AutoPtr<CBJGameAction> CBJGameActionPtr;

} // namespace transaction
} // namespace blackjack
