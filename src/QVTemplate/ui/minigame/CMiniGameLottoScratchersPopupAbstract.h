/*
 * Declares the scratch card popup, which lays a cover animation over the shared reward cells and
 * takes its tap zone from the parent class. A new game resets the cells and the cover; the result
 * call then plays the cover's frames and reports the end.
 */
#pragma once
#include "QVTemplate/ui/minigame/CMiniGameTouchZonePopup.h"

namespace QVTemplate { namespace ui {

// The lotto scratch card: eight cells in the reward container (image 1001 + i, amount 2001 + i,
// win highlight 3001 + i), the scratch cover and the tap zone over the card (tag 101).
class CMiniGameLottoScratchersPopupAbstract : public CMiniGameTouchZonePopup
{
public:
    // Sets how many highlights a new game clears. The reward fill follows the result list's length
    // instead, so a list shorter than eight leaves the remaining cells as they were.
    static constexpr int kCells = 8;
    static constexpr int kCoverFrames = 8;
    static constexpr float kCoverDelay = 0.2f;
    static std::string s_strCCBPath;

    static CMiniGameLottoScratchersPopupAbstract* MakePopup(storage::CUserPtr user,
                                                           Poco::SharedPtr<storage::CMiniGame> miniGame);

    CMiniGameLottoScratchersPopupAbstract();
    ~CMiniGameLottoScratchersPopupAbstract() override;

    bool StartNewGame(CResultListPtr results, Poco::SharedPtr<storage::CMiniGame> miniGame) override;
    void ShowResultAnimation(CResultListPtr results) override;
    void UpdateEndGameMessage(bool isWin, std::string image, long long amount, std::string buttonText,
                              Poco::SharedPtr<storage::CItem> item,
                              utils::EFormatNumber numberStyle) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    engine::Sprite* GetScratchSprite() const { return m_pScratchSprite; }
    const std::string& GetCoverFrames() const { return m_strCoverFrames; }

protected:
    // Null until the layout binds it; ShowResultAnimation allows for that.
    engine::Sprite* m_pScratchSprite;
    std::string m_strCoverFrames;
};

CMiniGamePopupAbstract* CreateMiniGameLottoScratchersPopup(storage::CUserPtr user,
                                                           Poco::SharedPtr<storage::CMiniGame> miniGame);

}} // namespace QVTemplate::ui
