#include "blackjack/ui/CBJInGameView.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/ui/widget/CBJButtonBlocker.h"
#include "engine/ui/Label.h"

#include <cstdio>
#include <cstring>

namespace blackjack
{
namespace ui
{

const char* const CBJInGameView::kCCBPath = "ccb/BJInGame/BJInGameView.ccbi";
const char* const CBJInGameView::kMaskCCBPath = "ccb/BJInGame/BJInGameViewMask.ccbi";

CBJInGameView::CBJInGameView()
    : CBJBaseLayer("CBJInGameView"), m_bLayerListsBuilt(false), m_pChangeBetButton(nullptr),
      m_pChangeBetLayer(nullptr), m_pPlayerBet(), m_pChangeBetAmountLabel(nullptr), m_pChipBet(),
      m_pCardsLayerNode(), m_pPlayerGiftNode(), m_pDealerChipNode(nullptr), m_pPanelMask(nullptr)
{
}

CBJInGameView::~CBJInGameView()
{
    QV_RELEASE_MEMBER(m_pChangeBetButton);
    QV_RELEASE_MEMBER(m_pChangeBetLayer);
    QV_RELEASE_MEMBER(m_pChangeBetAmountLabel);
    for (int seat = 0; seat < kSeatCount; ++seat)
    {
        QV_RELEASE_MEMBER(m_pPlayerBet[seat]);
        QV_RELEASE_MEMBER(m_pChipBet[seat]);
        QV_RELEASE_MEMBER(m_pCardsLayerNode[seat]);
        QV_RELEASE_MEMBER(m_pPlayerGiftNode[seat]);
    }
    QV_RELEASE_MEMBER(m_pDealerChipNode);
    QV_RELEASE_MEMBER(m_pPanelMask);
}

bool CBJInGameView::Init(const CBJInGameViewControllerPtr& controller,
                         const Poco::AutoPtr<storage::CBJRoom>& room)
{
    if (!CBJBaseLayer::Init())
        return false;
    m_spRoom = room;
    SetViewController(controller);
    AddCCBNode(kCCBPath);
    InitLayerVectorList();
    if (engine::Node* mask = ReadCCBNode(kMaskCCBPath))
        addChild(mask, 2);
    EnablePanelMask(false);
    return true;
}

void CBJInGameView::InitLayerVectorList()
{
    if (m_bLayerListsBuilt)
        return;
    m_bLayerListsBuilt = true;
    for (int seat = 0; seat < kSeatCount; ++seat)
    {
        m_vChipBetNodeList.push_back(m_pChipBet[seat]);
        m_vCardsLayerNodeList.push_back(m_pCardsLayerNode[seat]);
        m_vPlayerGiftNodeList.push_back(m_pPlayerGiftNode[seat]);
        m_vBetLabelList.push_back(m_pPlayerBet[seat]);
    }
}

void CBJInGameView::onEnter()
{
    CBJBaseLayer::onEnter();
    if (m_pChangeBetAmountLabel && !m_spRoom.isNull())
        m_pChangeBetAmountLabel->setString(FormatBalance(m_spRoom->GetMinBet(), 3));
}

engine::Label* CBJInGameView::GetBetLabel(int seat) const
{
    if (seat < 0 || seat >= static_cast<int>(m_vBetLabelList.size()))
        return nullptr;
    return m_vBetLabelList[seat];
}

void CBJInGameView::Bet(int seat, const long long& amount)
{
    if (engine::Label* label = GetBetLabel(seat))
        label->setString(FormatBalance(amount, 3));
}

void CBJInGameView::UpdateBetValue(int seat, long long amount)
{
    if (engine::Label* label = GetBetLabel(seat))
        label->setString(amount == 0 ? std::string() : FormatBalance(amount, 3));
}

void CBJInGameView::ClearTableInfo(const PlayerPtr& player)
{
    if (player.isNull())
        return;
    if (engine::Label* label = GetBetLabel(player->GetPosition()))
        label->setString("");
}

void CBJInGameView::ClearTableInfo()
{
    for (engine::Label* label : m_vBetLabelList)
        if (label)
            label->setString("");
}

void CBJInGameView::EnablePanelMask(bool enable)
{
    if (m_pPanelMask)
        m_pPanelMask->setVisible(enable);
}

engine::Point CBJInGameView::AnchorPosition(const std::vector<engine::Node*>& anchors, int seat)
{
    engine::Node* anchor = nullptr;
    if (seat >= 0 && seat < static_cast<int>(anchors.size()))
        anchor = anchors[seat];
    return convertToWorldSpace(anchor ? anchor->getPosition() : engine::Point());
}

engine::Point CBJInGameView::GetDefaultChipBetNodePosition(int seat)
{
    return AnchorPosition(m_vChipBetNodeList, seat);
}

engine::Point CBJInGameView::GetDefaultCardsLayerPosition(int seat)
{
    return AnchorPosition(m_vCardsLayerNodeList, seat);
}

engine::Point CBJInGameView::GetDefaulPlayerGiftPosition(int seat)
{
    return AnchorPosition(m_vPlayerGiftNodeList, seat);
}

engine::Point CBJInGameView::GetDefaultDealerChipPosition()
{
    return convertToWorldSpace(m_pDealerChipNode ? m_pDealerChipNode->getPosition() : engine::Point());
}

void CBJInGameView::OnChangeBetButtonPressed(engine::Object* /*sender*/, unsigned int /*tag*/)
{
    QV_LOG_DEBUG("CBJInGameView::OnChangeBetButtonPressed");
}

engine::MenuHandler CBJInGameView::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnChangeBetButtonPressed") == 0)
        return [this](engine::Object* sender)
        {
            engine::Node* node = dynamic_cast<engine::Node*>(sender);
            OnChangeBetButtonPressed(sender, node ? static_cast<unsigned int>(node->getTag()) : 0u);
        };
    return CBJBaseLayer::onResolveMenuItemSelector(target, name);
}

bool CBJInGameView::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ChangeBetButton", engine::MenuItemImage, m_pChangeBetButton);
    ENGINE_BIND_MEMBER(target, name, node, "ChangeBetLayer", engine::Layer, m_pChangeBetLayer);
    ENGINE_BIND_MEMBER(target, name, node, "ChangeBetAmountLabel", QVTemplate::ui::CLabel,
                       m_pChangeBetAmountLabel);
    ENGINE_BIND_MEMBER(target, name, node, "DealerChipNode", engine::Node, m_pDealerChipNode);
    ENGINE_BIND_MEMBER(target, name, node, "PanelMask", CBJButtonBlocker, m_pPanelMask);
    if (target == this)
    {
        // The five per-seat names: "PlayerBet0" ... "PlayerGiftNode4".
        char seatName[32];
        for (int seat = 0; seat < kSeatCount; ++seat)
        {
            std::snprintf(seatName, sizeof(seatName), "PlayerBet%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, engine::Label, m_pPlayerBet[seat]);
            std::snprintf(seatName, sizeof(seatName), "ChipBet%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, engine::Node, m_pChipBet[seat]);
            std::snprintf(seatName, sizeof(seatName), "CardsLayerNode%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, engine::Node, m_pCardsLayerNode[seat]);
            std::snprintf(seatName, sizeof(seatName), "PlayerGiftNode%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, engine::Node, m_pPlayerGiftNode[seat]);
        }
    }
    return CBJBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
