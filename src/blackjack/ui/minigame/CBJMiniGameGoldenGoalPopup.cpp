/*
 * Gives the shared golden goal mini game blackjack card pictures and a chip icon. The overrides
 * change only image paths and pass the rest to the base class. Card paths run through
 * GetCardImagePath, which keeps the file name and replaces the folder in front of it.
 */
#include "blackjack/ui/minigame/CBJMiniGameGoldenGoalPopup.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "app/Config.h"

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CMiniGamePopupAbstract*
CBJMiniGameGoldenGoalPopup::MakePopup(QVTemplate::storage::CUserPtr user,
                                      Poco::SharedPtr<QVTemplate::storage::CMiniGame> miniGame)
{
    CBJMiniGameGoldenGoalPopup* popup = new CBJMiniGameGoldenGoalPopup();
    return QVTemplate::ui::AutoreleasedIf(popup, popup->Init(user, miniGame));
}

CBJMiniGameGoldenGoalPopup::CBJMiniGameGoldenGoalPopup()
{
    // The folder name is read once here, so a later change of the Config value does not reach this
    // card back, while GetCardImagePath reads it on each call.
    m_strCardBack = "media/" + Config::s_strCommonImgFolderName + "/common/card/back.png";
}

// The slash stays with the name: "a/b/7.png" yields "/7.png" and a bare "7.png" gets a slash in
// front, so both end in "/common/card/7.png".
std::string CBJMiniGameGoldenGoalPopup::GetCardImagePath(const std::string& image)
{
    const std::string::size_type slash = image.rfind('/');
    const std::string name = slash == std::string::npos ? "/" + image : image.substr(slash);
    return "media/" + Config::s_strCommonImgFolderName + "/common/card" + name;
}

void CBJMiniGameGoldenGoalPopup::StartGameAnimation(std::string leftImage, std::string rightImage)
{
    CMiniGameGoldenGoalPopupAbstract::StartGameAnimation(GetCardImagePath(leftImage), GetCardImagePath(rightImage));
}

void CBJMiniGameGoldenGoalPopup::EndGameAnimation(std::string image, int cardNumber)
{
    CMiniGameGoldenGoalPopupAbstract::EndGameAnimation(GetCardImagePath(image), cardNumber);
}

// The caller's image is left unnamed and dropped; the chip icon takes its place.
void CBJMiniGameGoldenGoalPopup::UpdateEndGameMessage(bool isWin, std::string, long long amount,
                                                      std::string buttonText,
                                                      Poco::SharedPtr<QVTemplate::storage::CItem> item,
                                                      QVTemplate::utils::EFormatNumber numberStyle)
{
    CMiniGameGoldenGoalPopupAbstract::UpdateEndGameMessage(isWin, "media/BJCommon/common/clip_icon.png", amount,
                                                           buttonText, item, numberStyle);
}

} // namespace ui
} // namespace blackjack
