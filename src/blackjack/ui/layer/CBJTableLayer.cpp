/*
 * Fills the table plate from the view controller's game. The layout binds the three nodes, the
 * first onEnter fixes the plate's anchor and calls RefreshTableInfo, and later calls to that
 * method bring the plate up to date. Table and room are read separately, so one can be missing
 * without blocking the other.
 */
#include "blackjack/ui/layer/CBJTableLayer.h"

#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/CBJTable.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/utils/CBJImageHelper.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <string>

namespace blackjack
{
namespace ui
{

CBJTableLayer::CBJTableLayer()
    : CBJBaseLayer("CBJTableLayer"), m_bEntered(false), m_pTableBg(nullptr), m_pMinBetBg9Sprite(nullptr),
      m_pMinBetLabel(nullptr)
{
}

CBJTableLayer::~CBJTableLayer()
{
    QV_RELEASE_MEMBER(m_pTableBg);
    QV_RELEASE_MEMBER(m_pMinBetBg9Sprite);
    QV_RELEASE_MEMBER(m_pMinBetLabel);
}

bool CBJTableLayer::init()
{
    return CBJBaseLayer::Init();
}

void CBJTableLayer::onEnter()
{
    CBJBaseLayer::onEnter();
    // The anchor and first fill are done once; re-entering the scene does not refresh the plate.
    if (m_bEntered)
        return;
    m_bEntered = true;
    // Anchored at the middle of its right edge, the plate grows to the left when a longer text
    // widens it.
    if (m_pMinBetBg9Sprite)
        m_pMinBetBg9Sprite->setAnchorPoint(engine::Point(1, 0.5f));
    RefreshTableInfo();
}

void CBJTableLayer::RefreshTableInfo()
{
    CBJInGameViewControllerPtr controller = GetViewController();
    storage::CBJGameInfoPtr game = controller.isNull() ? storage::CBJGameInfoPtr() : controller->GetGameInfo();
    // Without a game the plate keeps whatever it showed before.
    if (game.isNull())
        return;
    Poco::SharedPtr<storage::CBJTable> table = game->GetTable();
    if (m_pTableBg && !table.isNull())
        utils::CBJImageHelper::SpriteSetTexture(
            m_pTableBg, utils::CBJImageHelper::GetTableImage(static_cast<int>(table->GetTableStyle())));
    Poco::AutoPtr<storage::CBJRoom> room = game->GetRoom();
    if (m_pMinBetLabel && !room.isNull())
        m_pMinBetLabel->setString("Min Bet " + std::to_string(room->GetMinBet()) + " Chips");
    // Must follow setString, since the width comes from the label's new text. A label 120 wide
    // gives a plate 140 wide; the height stays 37.
    if (m_pMinBetBg9Sprite && m_pMinBetLabel)
        m_pMinBetBg9Sprite->setPreferredSize(engine::Size(m_pMinBetLabel->getContentSize().width + 20, 37));
}

bool CBJTableLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TableBg", engine::Sprite, m_pTableBg);
    ENGINE_BIND_MEMBER(target, name, node, "MinBetBg9Sprite", engine::Scale9Sprite, m_pMinBetBg9Sprite);
    ENGINE_BIND_MEMBER(target, name, node, "MinBetLabel", engine::Label, m_pMinBetLabel);
    return CBJBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
