// The game's room cells show the game's own room pictures (151000 onwards), one pair per room id
// modulo 20, in the lobby's set and in the friends popup's set.
#include "support/ScreenTest.h"

#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/lobby/CBJRoomCellLayer.h"
#include "engine/base/Assets.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace
{

using blackjack::ui::CBJRoomCellLayer;
using QVTemplate::ui::CRoomCellLayerAbstract;

// Makes one cell for each pairing of room id and picture set, and compares the texture keys of its
// image and title sprites with paths worked out from the expected picture number. RegisterLoader
// runs after the base set-up and before a cell is made, so the cells are built with the game's
// registrations in place.
class GameRoomCellTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
    }
};

// A missing sprite or texture gives an empty text, so the comparison fails with a readable message
// and no null is followed.
std::string TextureOf(engine::Sprite* sprite)
{
    return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "";
}

TEST_F(GameRoomCellTest, EveryRoomShowsTheGamesPicturePairOfItsIdModuloTwenty)
{
    struct Case
    {
        long long rid;
        int picture;
    };
    // 17, 37 and 57 all leave 17 and share picture 151017. 19 is the last picture and 20 wraps
    // round to the first. 6000000013 leaves 13, and does so only if the id is kept in 64 bits.
    const Case cases[] = {{0, 151000}, {17, 151017}, {37, 151017}, {57, 151017}, {19, 151019},
                          {20, 151000}, {6000000013LL, 151013}};
    struct Set
    {
        CRoomCellLayerAbstract::EType type;
        const char* folder;
    };
    const Set sets[] = {{CRoomCellLayerAbstract::eTYPE_LOBBY, "media/BJCommon/3_Lobby_room/"},
                        {CRoomCellLayerAbstract::eTYPE_POPUP, "media/BJCommon/popup/3ai_Lobby_Friend/"}};
    for (const Set& set : sets)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(set.folder) + std::to_string(c.rid));
            Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
            room->SetRoomId(c.rid);
            room->SetMinBet(1000);
            auto* cell = dynamic_cast<CBJRoomCellLayer*>(CBJRoomCellLayer::MakeLayer(room, set.type));
            ASSERT_NE(cell, nullptr);
            const std::string picture = set.folder + std::to_string(c.picture) + ".png";
            const std::string title = set.folder + std::to_string(c.picture) + "_title.png";
            // Both files must exist first, so matching keys cannot hide a picture that is not
            // there.
            ASSERT_TRUE(engine::Assets::exists(picture));
            ASSERT_TRUE(engine::Assets::exists(title));
            EXPECT_EQ(TextureOf(cell->GetRoomImageSprite()), picture);
            EXPECT_EQ(TextureOf(cell->GetRoomNameSprite()), title);
        }
}

} // namespace
