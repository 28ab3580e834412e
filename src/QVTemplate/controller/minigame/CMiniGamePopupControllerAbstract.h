#pragma once
#include <functional>
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/CBaseIAPController.h"
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include "QVTemplate/storage/model/bonus/CMiniGameResult.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/ui/minigame/CMiniGamePopupAbstract.h"

namespace QVTemplate { namespace controller {

// Base of the three ticket-priced mini-games. Run reads the game's settings for the user's
// level and shows the game's view; each play is drawn here on the client and reported, won or
// lost, by one claim (operation 20) that also pays the ticket cost; the claim's reply refreshes
// the ticket count. The result animation runs at once, but its end message waits for the claim's
// answer: a refused claim says the play did not go through and reads the account again, so the
// chips and tickets shown are the server's. Too few tickets sends the user to buy the first
// ticket pack.
class CMiniGamePopupControllerAbstract : public CBasePopupController,
                                         public IStandardViewEvent,
                                         public CBaseIAPController
{
public:
    typedef ui::CMiniGamePopupAbstract::CResultListPtr CResultListPtr;
    typedef Poco::SharedPtr<storage::CMiniGameRewardList> CRewardListPtr;
    // The kind of each game's view factory hook (its class static s_fpCreateMiniGamePopup).
    typedef ui::CMiniGamePopupAbstract* (*FpCreateMiniGamePopup)(storage::CUserPtr,
                                                                 Poco::SharedPtr<storage::CMiniGame>);

    static constexpr int kOperationClaim = 20;
    static constexpr int kTicketUpsellType = 1;
    static const char* const kMsgPlayRefused;

    enum EButtonTag
    {
        eBUTTONTAG_GET_TICKET = 100,
        eBUTTONTAG_HIT_ZONE = 101,
        eBUTTONTAG_PLAY_AGAIN = 102,
        eHITZONETAG_CARD_1 = 201,
        eHITZONETAG_CARD_2 = 202,
        eHITZONETAG_CARD_3 = 203,
    };
    enum EAnimationTag
    {
        eANIMATIONTAG_SHOW_RESULT = 100,
        eANIMATIONTAG_SHOW_GAME = 101,
        eANIMATIONTAG_START_GAME = 102,
    };

    CMiniGamePopupControllerAbstract();
    ~CMiniGamePopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    void OnAfterAnimation(int animationTag) override;
    virtual ui::CMiniGamePopupAbstract* CreateMiniGamePopup(storage::CUserPtr user,
                                                           Poco::SharedPtr<storage::CMiniGame> miniGame) = 0;
    virtual void StartNewGame();
    virtual void InitializeResult();
    virtual int WeightedRandom(CRewardListPtr rewards, bool hundredBased);
    virtual Poco::SharedPtr<storage::CMiniGameResult> UpdateGameResultInfo(Poco::SharedPtr<storage::CMiniGameReward> reward);
    virtual void OnGetTicketBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnPlayAgainBtnPressed(engine::Object* sender, unsigned int tag);

    storage::CMiniGame::EMiniGameId GetMiniGameId() const { return m_eMiniGameId; }
    bool IsBusy() const { return m_bIsBusy; }
    // A claim of the play on screen is on its way.
    bool IsClaimPending() const { return m_eClaimState == eCLAIM_PENDING; }
    int GetUserLevel() const { return m_iUserLevel; }
    int GetWinningIndex() const { return m_iWinningIndex; }
    const Poco::SharedPtr<storage::CMiniGame>& GetMiniGame() const { return m_spMiniGame; }
    const CResultListPtr& GetResults() const { return m_vResultVector; }
    ui::CMiniGamePopupAbstract* GetPopup() const { return m_pMiniGamePopup.Get(); }

    // The images of the reward kinds (small, big), as the views show them.
    const std::string& GetChipImage() const { return m_strChipImg; }
    const std::string& GetChipBigImage() const { return m_strChipBigImg; }
    const std::string& GetGoldImage() const { return m_strGoldImg; }
    const std::string& GetGoldBigImage() const { return m_strGoldBigImg; }
    const std::string& GetTicketImage() const { return m_strTicketImg; }
    const std::string& GetTicketBigImage() const { return m_strTicketBigImg; }
    const std::string& GetLikeImage() const { return m_strLikeImg; }
    const std::string& GetLikeBigImage() const { return m_strLikeBigImg; }
    const std::string& GetGiftImage() const { return m_strGiftImg; }

protected:
    enum EClaimState
    {
        eCLAIM_NONE,    // no claim sent for the play on screen
        eCLAIM_PENDING, // sent, not answered yet
        eCLAIM_PAID,
        eCLAIM_REFUSED,
    };
    // Called by each game when its result animation has ended: true when its end message may
    // show now (the claim was paid). While the claim is on its way it is false and the game is
    // asked again when the answer comes; a refused claim shows its own message instead.
    bool EndMessageDue();
    void ShowPlayRefused();
    // The ticket and busy checks every play starts with: false when the press plays nothing
    // (too few tickets start the purchase of a ticket pack instead).
    bool AcceptPlay(engine::Object* sender, unsigned int tag);
    // The wheel's and the card's press: one off the hit zone goes to the shared buttons; true
    // when it is an accepted play.
    bool AcceptHitZonePlay(engine::Object* sender, unsigned int tag);
    // Whether the settings hold what a play of this game draws from; a game without them is
    // shown but cannot be played.
    virtual bool HasGame() const;
    // Reports one play (operation 20) with the won amounts, 0 for the kinds not won. The wire
    // fields are 32-bit: an amount outside that range is not sent, and false is returned.
    bool SendClaim(int like, int gift, long long chip, long long gold, int ticket, bool win);
    static bool ClaimFits(long long chip, long long gold);
    // The wheel's and the card's play: busy from here, then the result animation.
    void ShowResult();
    storage::CUserPtr CurrentUser() const;
    CRewardListPtr Rewards() const;
    void ClearResults();
    // The reward at the winning index; null when nothing won or the index is off the list.
    const storage::CMiniGameReward* WonReward() const;
    // The draw the wheel and the card start with: the results emptied, the generator seeded from
    // the clock and the winning reward drawn. The winner's record (reward index and win flag
    // set), empty when nothing wins.
    Poco::SharedPtr<storage::CMiniGameResult> DrawWinner(bool hundredBased);
    // Whether candidate c fills the entry in turn (false passes c over; the entry waits for the
    // next one). At an entry holding the winner a true uses c up and `filler` is not read.
    typedef std::function<bool(size_t c, bool atWinner, Poco::SharedPtr<storage::CMiniGameResult>& filler)>
        CCandidateFn;
    // Fills the entries from `count` candidates: the first pass from a random offset, every later
    // one from the first candidate. A pass that fills nothing would repeat itself, so the entries
    // left then stay empty.
    void FillAroundWinner(const Poco::SharedPtr<storage::CMiniGameResult>& winner, size_t count,
                          const CCandidateFn& candidate);
    static void Log(const char* text);

    storage::CMiniGame::EMiniGameId m_eMiniGameId;
    bool m_bIsBusy;
    int m_iUserLevel;
    Poco::SharedPtr<storage::CMiniGame> m_spMiniGame;
    std::string m_strChipImg, m_strChipBigImg;
    std::string m_strGoldImg, m_strGoldBigImg;
    std::string m_strTicketImg, m_strTicketBigImg;
    std::string m_strLikeImg, m_strLikeBigImg;
    std::string m_strGiftImg, m_strGiftBigImg;
    TPopupView<ui::CMiniGamePopupAbstract> m_pMiniGamePopup;
    int m_iWinningIndex;
    CResultListPtr m_vResultVector;
    EClaimState m_eClaimState;
    bool m_bResultAnimated; // the play's result animation has ended
};

}} // namespace QVTemplate::controller
