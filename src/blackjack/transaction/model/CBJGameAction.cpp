/*
 * Turns the JSON payload of a game or table transaction into typed fields. The constructor binds
 * JSON keys to setters and small adders; Map first works out the transaction type from "action",
 * then hands the same JSON to CJsonObject::Map for the bound keys. The type depends on the
 * table-action flag, so SetIsTableAction must be called before Map or ProcessResponse. Card lists,
 * the reward and the receiver list are built up through the callbacks, and nothing here clears
 * them, so a fresh object is needed for a fresh payload.
 */
#include "blackjack/transaction/model/CBJGameAction.h"

namespace blackjack {
namespace transaction {

// The shared pointers are not in the list and start out null, so a reader can tell "no cards" or
// "no reward" from an empty object. The type starts as None, which also remains when Map meets an
// action text it does not know.
CBJGameAction::CBJGameAction()
    : QVTemplate::storage::CWSActionAbstract(eACTIONCAT_GAME, s_iACTION_TYPE)
    , m_eTranType(EBJTransactionType_None)
    , m_bIsTableAction(false)
    , m_llBet(0)
    , m_llGameId(0)
    , m_llNextGameId(0)
    , m_iHandIndex(0)
    , m_iGameStage(0)
    , m_iSplitHandIndex(0)
    , m_bIsInsuranceBought(false)
    , m_llItemId(0)
    , m_llItemSenderId(0)
    , m_iGiftDuration(0)
    , m_iLevel(0)
{
    AddAttribute<CBJGameAction, long long>(this, "bet_amount", &CBJGameAction::SetBet);
    // MakeReward supplies the object and SetReward stores it, so m_pReward stays null until
    // SetReward is called.
    AddChildAttribute<CBJGameAction, Poco::SharedPtr<CBJReward>>(this, "reward", &CBJGameAction::SetReward,
                                                                 &CBJGameAction::MakeReward);
    // The three card arrays are bound to adders that take one code at a time, not to the public
    // setters, which replace a whole CBJCards object.
    AddSimpleArrayAttribute<CBJGameAction, int>(this, "cards", &CBJGameAction::AddCardCode);
    AddSimpleArrayAttribute<CBJGameAction, int>(this, "all_cards", &CBJGameAction::AddAllCardCode);
    AddAttribute<CBJGameAction, long long>(this, "game_id", &CBJGameAction::SetGameId);
    AddAttribute<CBJGameAction, long long>(this, "next_game_id", &CBJGameAction::SetNextGameId);
    AddAttribute<CBJGameAction, int>(this, "hand", &CBJGameAction::SetHandIndex);
    // ConvGameStage is virtual, and a call through a member pointer is dispatched virtually, so an
    // override in a derived class also receives the "stage" value.
    AddAttribute<CBJGameAction, int>(this, "stage", &CBJGameAction::ConvGameStage);
    AddSimpleArrayAttribute<CBJGameAction, int>(this, "split_cards", &CBJGameAction::AddSplitCardCode);
    AddAttribute<CBJGameAction, int>(this, "split_hand", &CBJGameAction::SetSplitHandIndex);
    AddAttribute<CBJGameAction, bool>(this, "cfm_insure", &CBJGameAction::SetIsInsuranceBought);
    AddAttribute<CBJGameAction, long long>(this, "iid", &CBJGameAction::SetItemId);
    AddAttribute<CBJGameAction, long long>(this, "frm_pid", &CBJGameAction::SetItemSenderId);
    // "to_pid" is bound as an array and can give several receivers, while "frm_pid" above gives a
    // single sender.
    AddSimpleArrayAttribute<CBJGameAction, long long>(this, "to_pid", &CBJGameAction::AddReceiver);
    AddAttribute<CBJGameAction, int>(this, "dur", &CBJGameAction::SetGiftDuration);
    AddAttribute<CBJGameAction, int>(this, "level", &CBJGameAction::SetLevel);
}

CBJGameAction::~CBJGameAction() = default;

DIDoruduzorOru::common::CResult CBJGameAction::Map(const Json::Value& json)
{
    // The isObject test must come first: jsoncpp does not allow a lookup by name on an array or a
    // plain value. A missing key yields a null value, which the string test below then handles.
    const Json::Value action = json.isObject() ? json["action"] : Json::Value();
    if (!action.isString())
    {
        // Null marks a payload without a usable "action" text, such as a missing key or a number.
        // It differs from None, the starting value.
        m_eTranType = EBJTransactionType_Null;
    }
    else
    {
        const std::string text = action.asString();
        // Left unset on purpose of the call below: it is read only after
        // EBJTransactionTypeFromString has returned true.
        EBJTransactionType type;
        // The table words are tested before the general lookup, so with the flag set they take the
        // table meaning: "start" gives TableStart. With the flag clear, "start" goes to
        // EBJTransactionTypeFromString instead. A text that matches nothing leaves m_eTranType as
        // it was.
        if (m_bIsTableAction && text == "leave")
            m_eTranType = EBJTransactionType_TableLeave;
        else if (m_bIsTableAction && text == "start")
            m_eTranType = EBJTransactionType_TableStart;
        else if (m_bIsTableAction && text == "end")
            m_eTranType = EBJTransactionType_TableEnd;
        else if (EBJTransactionTypeFromString(text, type))
            m_eTranType = type;
    }
    // The result code comes from the base mapping alone; an unknown or absent action does not turn
    // it into a failure.
    return CJsonObject::Map(json);
}

// A return code of 0 or more counts as success. Map has already set the transaction type by then,
// so that field may have changed even when this returns false.
bool CBJGameAction::ProcessResponse(Json::Value& response) { return Map(response).GetFinalReturnCode() >= 0; }

void CBJGameAction::AddCardCode(const int& code)
{
    // The holder is created with the first code, so codes 5 and 9 end up in one CBJCards object
    // and m_pCards stays null if no code arrives. If SetCards stored an object earlier, the code
    // is added to that shared object.
    if (m_pCards.isNull())
        m_pCards = new storage::CBJCards();
    m_pCards->AddCard(code);
}

void CBJGameAction::AddAllCardCode(const int& code)
{
    // Kept apart from m_pCards: a code from "all_cards" goes into its own object and leaves the
    // "cards" object alone.
    if (m_pAllCards.isNull())
        m_pAllCards = new storage::CBJCards();
    m_pAllCards->AddCard(code);
}

void CBJGameAction::AddSplitCardCode(const int& code)
{
    // Same on-demand creation as for the other card lists, so a null m_pSplitCards means that no
    // split cards were given.
    if (m_pSplitCards.isNull())
        m_pSplitCards = new storage::CBJCards();
    m_pSplitCards->AddCard(code);
}

// Appends in call order and keeps duplicates.
void CBJGameAction::AddReceiver(const long long& id) { m_vItemReceiverIdList.push_back(id); }

Poco::SharedPtr<CBJReward> CBJGameAction::MakeReward() { return Poco::SharedPtr<CBJReward>(new CBJReward()); }

void CBJGameAction::SetTranType(const EBJTransactionType& value) { m_eTranType = value; }
const EBJTransactionType& CBJGameAction::GetTranType() const { return m_eTranType; }
// The non-const overload returns a reference to the field itself, so assigning to the result
// changes this action without passing through the setter.
EBJTransactionType& CBJGameAction::GetTranType() { return m_eTranType; }
void CBJGameAction::SetIsTableAction(const bool& value) { m_bIsTableAction = value; }
const bool& CBJGameAction::GetIsTableAction() const { return m_bIsTableAction; }
bool& CBJGameAction::GetIsTableAction() { return m_bIsTableAction; }
void CBJGameAction::SetBet(const long long& value) { m_llBet = value; }
const long long& CBJGameAction::GetBet() const { return m_llBet; }
long long& CBJGameAction::GetBet() { return m_llBet; }
void CBJGameAction::SetReward(const Poco::SharedPtr<CBJReward>& value) { m_pReward = value; }
// The returned handle shares the reward with this object; changes made through it are seen by the
// other holders. It can be null.
Poco::SharedPtr<CBJReward> CBJGameAction::GetReward() const { return m_pReward; }
Poco::SharedPtr<CBJReward> CBJGameAction::GetReward() { return m_pReward; }
void CBJGameAction::SetCards(const Poco::SharedPtr<storage::CBJCards>& value) { m_pCards = value; }
Poco::SharedPtr<storage::CBJCards> CBJGameAction::GetCards() const { return m_pCards; }
Poco::SharedPtr<storage::CBJCards> CBJGameAction::GetCards() { return m_pCards; }
void CBJGameAction::SetAllCards(const Poco::SharedPtr<storage::CBJCards>& value) { m_pAllCards = value; }
Poco::SharedPtr<storage::CBJCards> CBJGameAction::GetAllCards() const { return m_pAllCards; }
Poco::SharedPtr<storage::CBJCards> CBJGameAction::GetAllCards() { return m_pAllCards; }
void CBJGameAction::SetGameId(const long long& value) { m_llGameId = value; }
const long long& CBJGameAction::GetGameId() const { return m_llGameId; }
long long& CBJGameAction::GetGameId() { return m_llGameId; }
void CBJGameAction::SetNextGameId(const long long& value) { m_llNextGameId = value; }
const long long& CBJGameAction::GetNextGameId() const { return m_llNextGameId; }
long long& CBJGameAction::GetNextGameId() { return m_llNextGameId; }
void CBJGameAction::SetHandIndex(const int& value) { m_iHandIndex = value; }
const int& CBJGameAction::GetHandIndex() const { return m_iHandIndex; }
int& CBJGameAction::GetHandIndex() { return m_iHandIndex; }
void CBJGameAction::SetGameStage(const int& value) { m_iGameStage = value; }
const int& CBJGameAction::GetGameStage() const { return m_iGameStage; }
int& CBJGameAction::GetGameStage() { return m_iGameStage; }
void CBJGameAction::SetSplitCards(const Poco::SharedPtr<storage::CBJCards>& value) { m_pSplitCards = value; }
Poco::SharedPtr<storage::CBJCards> CBJGameAction::GetSplitCards() const { return m_pSplitCards; }
Poco::SharedPtr<storage::CBJCards> CBJGameAction::GetSplitCards() { return m_pSplitCards; }
void CBJGameAction::SetSplitHandIndex(const int& value) { m_iSplitHandIndex = value; }
const int& CBJGameAction::GetSplitHandIndex() const { return m_iSplitHandIndex; }
int& CBJGameAction::GetSplitHandIndex() { return m_iSplitHandIndex; }
void CBJGameAction::SetIsInsuranceBought(const bool& value) { m_bIsInsuranceBought = value; }
const bool& CBJGameAction::GetIsInsuranceBought() const { return m_bIsInsuranceBought; }
bool& CBJGameAction::GetIsInsuranceBought() { return m_bIsInsuranceBought; }
void CBJGameAction::SetItemId(const long long& value) { m_llItemId = value; }
const long long& CBJGameAction::GetItemId() const { return m_llItemId; }
long long& CBJGameAction::GetItemId() { return m_llItemId; }
void CBJGameAction::SetItemSenderId(const long long& value) { m_llItemSenderId = value; }
const long long& CBJGameAction::GetItemSenderId() const { return m_llItemSenderId; }
long long& CBJGameAction::GetItemSenderId() { return m_llItemSenderId; }
// Both overloads copy the list, so editing the result does not change the receivers stored here.
std::vector<long long> CBJGameAction::GetItemReceiverIdList() const { return m_vItemReceiverIdList; }
std::vector<long long> CBJGameAction::GetItemReceiverIdList() { return m_vItemReceiverIdList; }
void CBJGameAction::SetGiftDuration(const int& value) { m_iGiftDuration = value; }
const int& CBJGameAction::GetGiftDuration() const { return m_iGiftDuration; }
int& CBJGameAction::GetGiftDuration() { return m_iGiftDuration; }
void CBJGameAction::SetLevel(const int& value) { m_iLevel = value; }
const int& CBJGameAction::GetLevel() const { return m_iLevel; }
int& CBJGameAction::GetLevel() { return m_iLevel; }
// Stores the number as it comes, with no conversion to the EBJGameStage enum; callers of
// GetGameStage compare plain integers.
void CBJGameAction::ConvGameStage(const int& value) { m_iGameStage = value; }

} // namespace transaction
} // namespace blackjack
