// The game's settings popup: the touch area over the help control takes the buttons' road, so a
// touch there opens the help popup as the help button does.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/popup/CHelpPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/popup/CHelpPopupAbstract.h"
#include "app/RegisterLoader.h"
#include "blackjack/ui/popup/CBJSettingsPopup.h"

#include <string>

namespace
{

class GameSettingsTest : public popuptest::PopupTest
{
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        RegisterLoader();
    }
    void TearDown() override
    {
        QVTemplate::controller::CSettingsPopupControllerAbstract::s_fpSettingsPopup =
            &QVTemplate::ui::CSettingsPopupAbstract::MakePopup;
        PopupTest::TearDown();
    }
};

TEST_F(GameSettingsTest, TheHelpTouchAreaOpensTheHelpPopupAsTheHelpButtonDoes)
{
    for (const char* control : {"HelptHitZone", "HelpBtn"})
    {
        SCOPED_TRACE(control);
        Poco::AutoPtr<QVTemplate::controller::CSettingsPopupControllerAbstract> settings =
            new QVTemplate::controller::CSettingsPopupControllerAbstract();
        Queue(settings.get());
        auto* view = dynamic_cast<blackjack::ui::CBJSettingsPopup*>(settings->GetPopup());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetHelpHitZone(), nullptr);
        EXPECT_EQ(view->GetHelpHitZone()->getTag(), 107);
        Settle();
        // The touch area lies over the help button: its own events are sent, not a touch both share.
        if (std::string(control) == "HelptHitZone")
            view->GetHelpHitZone()->sendActionsForControlEvents(view->GetHelpHitZone()->GetDefaultControlEvents());
        else
            ASSERT_TRUE(TapNamed(control));
        Frames(2);
        EXPECT_EQ(PopupsOf<QVTemplate::ui::CHelpPopupAbstract>().size(), 1u);
        CloseAll();
    }
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member of the layout binds";
}

} // namespace
