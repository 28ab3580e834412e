/*
 * Carries one table move to the server and keeps what comes back. A static factory fills the
 * request half from the game state, PopulateRequest writes it out, and the bindings made at
 * construction let the reply fill the other half. Since those bindings belong to one object, a
 * copy has to make its own. The typed factories build on the two Create functions, which differ in
 * whose sn they take and whether they set a pid.
 */
#pragma once
#include "blackjack/server/CBJAbstractServerAction.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/EBJActionType.h"
#include "blackjack/transaction/EBJGameStage.h"

#include <Poco/SharedPtr.h>
#include <string>
#include <vector>

namespace blackjack {
namespace server {

// Every in-hand move of the table: controller "game", action "perform_act".
class CBJGameActionServerData : public CBJAbstractServerAction
{
public:
    // Holds pointers, so copying a list shares the hands it names.
    typedef std::vector<Poco::SharedPtr<storage::CBJCards>> CardList;
    // May be null; the Create functions then leave the ids and sn unset.
    typedef Poco::SharedPtr<storage::CBJGameInfo> GameInfoPtr;

    explicit CBJGameActionServerData(storage::EBJActionType type);
    // Copies every request field; the reply's card list starts empty.
    CBJGameActionServerData(const CBJGameActionServerData& other);
    ~CBJGameActionServerData() override;

    void PopulateRequest(Json::Value& request) override;

    virtual const storage::EBJActionType& GetActionType() const;
    // The type has no setter; it is fixed at construction unless changed through this reference.
    virtual storage::EBJActionType& GetActionType();
    virtual void SetGambleId(const long long& value);
    virtual const long long& GetGambleId() const;
    virtual long long& GetGambleId();
    virtual void SetRoomId(const long long& value);
    virtual const long long& GetRoomId() const;
    virtual long long& GetRoomId();
    virtual void SetTableId(const long long& value);
    virtual const long long& GetTableId() const;
    virtual long long& GetTableId();
    virtual void SetGameId(const long long& value);
    virtual const long long& GetGameId() const;
    virtual long long& GetGameId();
    virtual void SetInputParam1(const std::string& value);
    virtual const std::string& GetInputParam1() const;
    virtual std::string& GetInputParam1();
    virtual void SetPid(const long long& value);
    virtual const long long& GetPid() const;
    virtual long long& GetPid();
    virtual void SetBuyInsurance(const bool& value);
    virtual const bool& GetBuyInsurance() const;
    virtual bool& GetBuyInsurance();
    virtual void SetHand(const int& value);
    virtual const int& GetHand() const;
    virtual int& GetHand();
    virtual void SetGameStage(const transaction::EBJGameStage& value);
    virtual const transaction::EBJGameStage& GetGameStage() const;
    virtual transaction::EBJGameStage& GetGameStage();
    virtual void SetSnForCheck(const long long& value);
    virtual const long long& GetSnForCheck() const;
    virtual long long& GetSnForCheck();
    virtual void SetIsSkipCheck(const bool& value);
    virtual const bool& GetIsSkipCheck() const;
    virtual bool& GetIsSkipCheck();
    virtual const long long& GetTransId() const;
    virtual long long& GetTransId();
    virtual void SetCardList(const CardList& value);
    virtual CardList GetCardList() const;
    virtual CardList GetCardList();
    virtual void SetSnPassed(const long long& value);
    virtual const long long& GetSnPassed() const;
    virtual long long& GetSnPassed();
    virtual void SetCurrentSn(const long long& value);
    virtual const long long& GetCurrentSn() const;
    virtual long long& GetCurrentSn();
    virtual void SetOutOfSync(const bool& value);
    virtual const bool& GetOutOfSync() const;
    virtual bool& GetOutOfSync();
    virtual void SetTransId(const long long& value);

    // Also clears the skip-check flag, so set that again before reusing the record for a move that
    // needs it.
    void ResetResponseData();
    static std::string EActionTypeToString(storage::EBJActionType type);

    static Poco::SharedPtr<CBJGameActionServerData> Create(storage::EBJActionType type, const GameInfoPtr& state);
    static Poco::SharedPtr<CBJGameActionServerData> Create(storage::EBJActionType type, const GameInfoPtr& state,
                                                           bool isVirtual);
    static Poco::SharedPtr<CBJGameActionServerData> CreateActionNextStage(const GameInfoPtr& state, int stage);
    static Poco::SharedPtr<CBJGameActionServerData> CreateActionSetBet(const GameInfoPtr& state, long long bet,
                                                                       bool isVirtual);
    static Poco::SharedPtr<CBJGameActionServerData> CreateActionHit(const GameInfoPtr& state, int hand, bool isVirtual);
    static Poco::SharedPtr<CBJGameActionServerData> CreateActionStand(const GameInfoPtr& state, int hand,
                                                                      bool isVirtual);
    static Poco::SharedPtr<CBJGameActionServerData> CreateActionDouble(const GameInfoPtr& state, int hand,
                                                                       bool isVirtual);
    static Poco::SharedPtr<CBJGameActionServerData> CreateActionSplit(const GameInfoPtr& state, int hand,
                                                                      bool isVirtual);
    static Poco::SharedPtr<CBJGameActionServerData> CreateActionInsurance(const GameInfoPtr& state, bool buy,
                                                                          bool isVirtual);
    // buy counts only when further is the insurance action; a further leave also asks for
    // skip_check.
    static Poco::SharedPtr<CBJGameActionServerData> CreateActionINotifyPlayerIdle(const GameInfoPtr& state,
                                                                                  long long playerId,
                                                                                  storage::EBJActionType further,
                                                                                  bool buy);

private:
    // Meant for the constructors, once per object, after the members are initialised.
    void BindReply();
    void AddCardList(const Poco::SharedPtr<storage::CBJCards>& hand);
    Poco::SharedPtr<storage::CBJCards> MakeCards();

    storage::EBJActionType m_eActionType;
    // Starts as s_iGAMBLE_ID, 2, and is sent with every move.
    long long m_llGambleId;
    // Sent only when above 0, like the table id.
    long long m_llRoomId;
    long long m_llTableId;
    long long m_llGameId;
    // Text whose meaning follows the type: the stage number, the bet in decimal, or the wire name
    // of an idle player's further action; other moves do not send it.
    std::string m_strInputParam1;
    // Stays 0 in a record from the next-stage factory, and that move does not send it.
    long long m_llPid;
    // Sent as "1" or "0" by an insurance move, or by an idle one whose further action is
    // insurance.
    bool m_bBuyInsurance;
    // -1 means no hand is named.
    int m_iHand;
    transaction::EBJGameStage m_eGameStage;
    // The factories put the global sn here for moves without a player, otherwise the sn of the
    // player in m_llPid; -1 sends none.
    long long m_llSnForCheck;
    bool m_bIsSkipCheck;
    // Filled from gtid in the reply; a new record starts at 0.
    long long m_llTransId;
    CardList m_vCardList;
    // From the reply's sn key; -1 in a new record.
    long long m_llSnPassed;
    // From the reply's cur_sn, likewise -1 at first.
    long long m_llCurrentSn;
    bool m_bOutOfSync;
};

typedef Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerDataPtr;

} // namespace server
} // namespace blackjack
