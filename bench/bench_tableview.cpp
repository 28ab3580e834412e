// Frame cost of a full table: the table view with its layout, five seated players, each seat split
// into three clipped hands of three cards, every hand's bet stack and a payout stack flying between
// the dealer and the seat for as long as the benchmark runs. "frame" is the time of one frame.

#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/layer/CBJCardsLayer.h"
#include "blackjack/ui/layer/CBJChipLayer.h"
#include "blackjack/ui/layer/CBJHandLayer.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/motion/MoveTo.h"
#include "engine/base/Assets.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace blackjack::ui;

// The stand-alone form of the view controller: the table without a table controller.
class BenchViewController : public CBJInGameViewController
{
public:
    BenchViewController() = default;
};

// Seats the players and builds their hands straight on the layers, then keeps every stack flying.
int BuildTable(CBJInGameView* view, const Poco::AutoPtr<blackjack::storage::CBJRoom>& room)
{
    int flights = 0;
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
    {
        CBJInGameView::PlayerPtr player(new blackjack::storage::CBJPlayer());
        player->SetPlayerId(100 + seat);
        player->SetPosition(seat);
        player->SetName("Player number " + std::to_string(seat));
        player->SetChip(123456789);
        view->RefreshPlayerInfo(player);
        CBJCardsLayer* cards = view->GetCardsLayerList()[seat];
        cards->CreateNewDeck();
        cards->CreateNewDeck();
        const std::vector<CBJHandLayer*> hands = cards->GetHandsList();
        for (size_t h = 0; h < hands.size(); ++h)
        {
            CBJHandLayer* hand = hands[h];
            hand->Clip(false);
            for (int c = 0; c < 3; ++c)
                hand->AddNewCard(1 + (c + seat) % 4, 1 + (c * 5 + h) % 13);
            hand->Bet(room->GetMinBet() * (seat + 1));
            hand->BuyInsurance(room->GetMinBet());
        }
        const engine::Point dealer = cards->convertToNodeSpace(view->GetDefaultDealerChipPosition());
        for (engine::Node* handNode : cards->getChildren())
            for (engine::Node* child : handNode->getChildren())
                if (auto* stack = dynamic_cast<CBJChipLayer*>(child))
                {
                    for (engine::Sprite* chip : stack->GetChipSpriteList())
                    {
                        chip->setVisible(true);
                        chip->setOpacity(255);
                    }
                    const engine::Point home = stack->getPosition();
                    stack->runAction(engine::RepeatForever::create(engine::Sequence::create(
                        {engine::MoveTo::create(1.0f, dealer), engine::MoveTo::create(1.0f, home)})));
                    ++flights;
                }
    }
    return flights;
}

void BM_TableSceneFrame(benchmark::State& state)
{
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    engine::Assets::setRoot(FELTHAVEN_SOURCE_DIR "/assets");
    RegisterLoader();
    engine::Scene* scene = engine::Scene::create();
    d->runWithScene(scene);
    d->step(1.0f / 60.0f);

    Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
    room->SetMinBet(1000);
    CBJInGameViewControllerPtr controller(new BenchViewController());
    auto* view = new CBJInGameView();
    view->Init(controller, room);
    view->autorelease();
    controller->SetInGameView(view);
    scene->addChild(view);
    d->step(1.0f / 60.0f);
    const int flights = BuildTable(view, room);
    d->step(1.0f / 60.0f);

    for (auto _ : state)
    {
        for (int f = 0; f < 600; ++f)
            d->step(1.0f / 60.0f);
    }
    state.counters["flights"] = flights;
    state.counters["frame"] =
        benchmark::Counter(600, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    controller->Shutdown();
    d->reset();
    engine::Assets::resetRoot();
}
BENCHMARK(BM_TableSceneFrame)->Unit(benchmark::kMillisecond);

} // namespace
