#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/minigame/CMiniGameGoldenGoalPopupAbstract.h"
#include "engine/layout/LayerLoader.h"

namespace blackjack
{
namespace ui
{

// The golden goal with the game's playing cards and chip icon.
class CBJMiniGameGoldenGoalPopup : public QVTemplate::ui::CMiniGameGoldenGoalPopupAbstract,
                                   public QVTemplate::ui::TNodeBindable<CBJMiniGameGoldenGoalPopup, engine::LayerLoader>
{
public:
    static QVTemplate::ui::CMiniGamePopupAbstract* MakePopup(QVTemplate::storage::CUserPtr user,
                                                             Poco::SharedPtr<QVTemplate::storage::CMiniGame> miniGame);

    CBJMiniGameGoldenGoalPopup();

    using CMiniGameGoldenGoalPopupAbstract::StartGameAnimation;
    using CMiniGameGoldenGoalPopupAbstract::EndGameAnimation;
    void StartGameAnimation(std::string leftImage, std::string rightImage) override;
    void EndGameAnimation(std::string image, int cardNumber) override;
    void UpdateEndGameMessage(bool isWin, std::string image, long long amount, std::string buttonText,
                              Poco::SharedPtr<QVTemplate::storage::CItem> item,
                              QVTemplate::utils::EFormatNumber numberStyle) override;

    // The game's picture of the card of a controller's card path (its file name kept).
    static std::string GetCardImagePath(const std::string& image);
};

} // namespace ui
} // namespace blackjack
