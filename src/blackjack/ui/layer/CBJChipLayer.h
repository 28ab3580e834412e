#pragma once
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"

#include <Poco/AutoPtr.h>

#include <vector>

namespace engine
{
class Sprite;
}

namespace blackjack
{
namespace ui
{

// One chip stack (a bet, an insurance bet or a payout): two chips of the colour the room
// gives the amount. Both start hidden; a step shows and moves them.
class CBJChipLayer : public CBJBaseLayer
{
public:
    static const char* const kCCBPath;

    CBJChipLayer();
    ~CBJChipLayer() override;

    static CBJChipLayer* MakeLayerWithData(const Poco::AutoPtr<storage::CBJRoom>& room, int seat,
                                           long long amount);

    bool Init() override;
    void onEnter() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    virtual bool InitWithData(const Poco::AutoPtr<storage::CBJRoom>& room, int seat, long long amount);
    virtual void UpdateChipColor();
    virtual std::vector<engine::Sprite*> GetChipSpriteList() const { return m_vChipSprites; }
    virtual std::vector<engine::Sprite*> GetChipSpriteList() { return m_vChipSprites; }
    // The stack's amount as a 32-bit value, as the steps read it.
    // 64-bit: a 32-bit amount would wrap for large bets and pay out the wrong stack.
    virtual long long GetBetAmount() const { return m_llAmount; }
    virtual long long GetBetAmount() { return m_llAmount; }

    long long GetAmount() const { return m_llAmount; }
    int GetSeat() const { return m_iSeat; }

private:
    bool m_bEntered;
    long long m_llAmount;
    int m_iSeat;
    Poco::AutoPtr<storage::CBJRoom> m_spRoom;
    engine::Sprite* m_pChip0Sprite;
    engine::Sprite* m_pChip1Sprite;
    std::vector<engine::Sprite*> m_vChipSprites;
};

} // namespace ui
} // namespace blackjack
