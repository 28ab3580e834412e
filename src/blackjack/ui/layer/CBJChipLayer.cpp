/*
 * Holds two chip sprites for one seat's amount, both taken from the layout file and textured with
 * the room's chip colour for that amount. MakeLayerWithData makes the layer and then calls
 * InitWithData, which stores the data and colours the chips. The sprites start hidden and nothing
 * here shows them, so whoever uses the layer must do that.
 */
#include "blackjack/ui/layer/CBJChipLayer.h"

#include "blackjack/utils/CBJImageHelper.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

const char* const CBJChipLayer::kCCBPath = "ccb/BJInGame/BJChipLayer.ccbi";

CBJChipLayer::CBJChipLayer()
    : CBJBaseLayer("CBJChipLayer"), m_bEntered(false), m_llAmount(0), m_iSeat(-1), m_pChip0Sprite(nullptr),
      m_pChip1Sprite(nullptr)
{
}

CBJChipLayer::~CBJChipLayer()
{
    QV_RELEASE_MEMBER(m_pChip0Sprite);
    QV_RELEASE_MEMBER(m_pChip1Sprite);
}

CBJChipLayer* CBJChipLayer::MakeLayerWithData(const Poco::AutoPtr<storage::CBJRoom>& room, int seat,
                                              long long amount)
{
    CBJChipLayer* layer = MakeLayer<CBJChipLayer>();
    if (layer)
        layer->InitWithData(room, seat, amount);
    return layer;
}

bool CBJChipLayer::Init()
{
    if (!CBJBaseLayer::Init())
        return false;
    // Loaded once: InitWithData runs Init again on a made layer.
    if (!m_pChip0Sprite && !m_pChip1Sprite)
        AddCCBNode(kCCBPath);
    // Runs on every Init, so initialising again hides chips already shown; both opacity and
    // visibility must be raised to show one.
    for (engine::Sprite* chip : {m_pChip0Sprite, m_pChip1Sprite})
        if (chip)
        {
            chip->setOpacity(0);
            chip->setVisible(false);
        }
    return true;
}

bool CBJChipLayer::InitWithData(const Poco::AutoPtr<storage::CBJRoom>& room, int seat, long long amount)
{
    if (!Init())
        return false;
    m_iSeat = seat;
    m_spRoom = room;
    m_llAmount = amount;
    // Emptied first, as a second InitWithData would otherwise list the same sprites twice.
    m_vChipSprites.clear();
    m_vChipSprites.push_back(m_pChip0Sprite);
    m_vChipSprites.push_back(m_pChip1Sprite);
    // Must come last: it reads the room, the amount and the sprite list set above.
    UpdateChipColor();
    return true;
}

void CBJChipLayer::UpdateChipColor()
{
    // Without a room there is no colour to ask for, and the layout's own texture stays.
    if (m_spRoom.isNull())
        return;
    const std::string image = utils::CBJImageHelper::GetChipImage(m_spRoom->GetChipColor(m_llAmount));
    for (engine::Sprite* chip : m_vChipSprites)
        utils::CBJImageHelper::SpriteSetTexture(chip, image);
}

void CBJChipLayer::onEnter()
{
    CBJBaseLayer::onEnter();
    m_bEntered = true;
}

bool CBJChipLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "Chip0Sprite", engine::Sprite, m_pChip0Sprite);
    ENGINE_BIND_MEMBER(target, name, node, "Chip1Sprite", engine::Sprite, m_pChip1Sprite);
    return CBJBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
