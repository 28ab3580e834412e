// The game's golden goal: its cards come from the game's card folder with the controller's file
// names, and the popup the controller's hook builds after the start-up registration is the game's.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "app/RegisterLoader.h"
#include "blackjack/ui/minigame/CBJMiniGameGoldenGoalPopup.h"

#include <string>

namespace
{

using blackjack::ui::CBJMiniGameGoldenGoalPopup;

// Checks how the game's golden goal popup finds its card pictures and that the controller's
// creation hook builds this popup. The hook is a static function pointer: RegisterLoader sets it,
// the second test calls through it, and TearDown puts the template's factory back.
class GameMiniGameTest : public popuptest::PopupTest
{
protected:
    void TearDown() override
    {
        // The pointer outlives the test. Left as it is, later tests in the same process would get
        // the game's popup where they expect the template's.
        QVTemplate::controller::CMiniGameGoldenGoalPopupControllerAbstract::s_fpCreateMiniGamePopup =
            &QVTemplate::ui::CreateMiniGameGoldenGoalPopup;
        PopupTest::TearDown();
    }
};

TEST_F(GameMiniGameTest, CardsAreTheGamesCardsOfTheSameFileName)
{
    struct Case
    {
        const char* from;
        const char* to;
    };
    // Only the part after the last slash counts, and the card folder is put before it. So
    // "/13d.png", which has no folder, still ends up in the card folder.
    const Case cases[] = {
        {"media/BJCommon/common/poker/5a.png", "media/BJCommon/common/card/5a.png"},
        {"media/BJCommon/common/poker/back.png", "media/BJCommon/common/card/back.png"},
        {"/13d.png", "media/BJCommon/common/card/13d.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBJMiniGameGoldenGoalPopup::GetCardImagePath(c.from), c.to);
}

TEST_F(GameMiniGameTest, TheHookBuildsTheGamesPopupWithTheGamesCardBack)
{
    RegisterLoader();
    Poco::SharedPtr<QVTemplate::storage::CMiniGame> game(new QVTemplate::storage::CMiniGame());
    // Called through the hook and not through the game's factory, so a missing registration fails
    // the cast below.
    QVTemplate::ui::CMiniGamePopupAbstract* popup =
        QVTemplate::controller::CMiniGameGoldenGoalPopupControllerAbstract::s_fpCreateMiniGamePopup(User(), game);
    auto* bj = dynamic_cast<CBJMiniGameGoldenGoalPopup*>(popup);
    ASSERT_NE(bj, nullptr);
    EXPECT_EQ(bj->GetCardBackImage(), "media/BJCommon/common/card/back.png");
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member of the layout binds";
}

} // namespace
