// The screen steps at a blackjack table: a seat touched, a decision marked ahead of the turn,
// the table's mode and seats as the server and the app hold them, a hand waited out.
#include "demo/DemoPlayer.h"
#include "demo/DemoPlayerScreens.h"
#include "demo/DemoPlayerWorld.h"
#include "demo/DemoTap.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/transaction/EBJGameStage.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "blackjack/ui/panel/CBJActionPanelLayer.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/MenuItemSprite.h"

#include <cmath>
#include <map>

namespace demo {

using namespace world;

bool DemoScreens::RunTable(DemoPlayer& p, const std::string& op, const std::vector<std::string>& args,
                      const std::string& rest)
{
    const double bound = p.m_options.waitBound;
    const std::string a = args.empty() ? std::string() : args[0];
    auto touch = [&p](engine::Node* node, const std::string& what) { return TouchNode(p, node, what); };
    auto touchable = [&p](const std::function<engine::Node*()>& find) { return WaitTouchable(p, find); };

    if (op == "tap-seat")
    {
        const std::string name = rest.empty() ? a : a + " " + rest;
        blackjack::ui::CBJPlayerLayer* seat = nullptr;
        engine::Node* zone = touchable([&]() -> engine::Node* {
            seat = nullptr;
            for (blackjack::ui::CBJPlayerLayer* other : OtherSeats())
                if (other->GetPlayer()->GetName() == name)
                    seat = other;
            return seat ? FindNamed(seat, "ProfileHitZone") : nullptr;
        });
        if (!zone)
        {
            p.Say("tap-seat: " + name + " sits at no seat of the table");
            return false;
        }
        return touch(zone, "the seat of " + name);
    }
    if (op == "preselect")
    {
        // The pre-select panel shows while the seats before the user act: a decision marked there
        // is carried out by itself when his turn comes (no turn panel), and the mark is used up.
        static const std::map<std::string, int> decisions = {{"stand", 0}, {"split", 1}, {"hit", 2}, {"double", 3}};
        if (!decisions.count(a) || !p.m_tap)
        {
            p.Say(p.m_tap ? "preselect: stand, split, hit or double, not '" + a + "'" : "preselect: no requests to watch");
            return false;
        }
        auto slidIn = [](engine::Node* panel) {
            return panel && DemoPlayer::Shown(panel) && std::abs(panel->getPositionY()) < 0.5f;
        };
        auto tableGame = [] {
            auto* scene = dynamic_cast<blackjack::ui::CBJInGameScene*>(Running());
            Poco::AutoPtr<blackjack::controller::CBJBlackJackController> logic =
                scene ? scene->GetBlackJackController() : Poco::AutoPtr<blackjack::controller::CBJBlackJackController>();
            return logic.isNull() ? blackjack::storage::CBJGameInfoPtr() : logic->GetGameInfo();
        };
        // The seats before him take their time on the server's clock (real time), so the app's
        // clock keeps real time meanwhile, as it would on a phone: its idle timers for them stay
        // quiet.
        struct Restore
        {
            bool& flag;
            const bool was;
            ~Restore() { flag = was; }
        } restore{p.m_keepRealTime, p.m_keepRealTime};
        const bool realTime = restore.was;
        p.m_keepRealTime = true;
        blackjack::ui::CBJActionPanelLayer* panel = nullptr;
        int giftFrames = 0;
        if (!p.RunUntil(
                [&] {
                    // The table's gift suggestion, which a hand after a won one opens as it starts,
                    // is closed once it has scaled in, as the user would before marking; any other
                    // popup takes the touch and fails the step.
                    engine::Node* popup = DemoPlayer::TopPopup();
                    if (popup && DemoPlayer::PopupLayout(popup) == "GiftForTablePopup.ccbi")
                    {
                        std::vector<engine::Node*> closes;
                        DemoPlayer::FindAll(popup, "CloseButton", closes);
                        if (++giftFrames >= 40 && !closes.empty() && closes[0]->isVisibleInTree())
                        {
                            giftFrames = 0;
                            p.Say(DemoPlayer::TouchLine(closes[0]) + ", the table's gift suggestion closed first");
                            engine::Director::getInstance()->getTouchDispatcher()->tapNode(closes[0]);
                        }
                        return false;
                    }
                    std::vector<blackjack::ui::CBJActionPanelLayer*> found;
                    FindOfKind(Running(), found);
                    panel = found.empty() ? nullptr : found[0];
                    return slidIn(panel);
                },
                2 * bound, "the pre-select panel, while a seat before the user acts"))
            return false;
        engine::MenuItemSprite* button = a == "stand"  ? panel->GetStandButton()
                                         : a == "hit"  ? panel->GetHitButton()
                                         : a == "split" ? panel->GetSplitButton()
                                                        : panel->GetDoubleButton();
        // Marked while a seat before him acts: the table has not passed the turn to him.
        {
            blackjack::storage::CBJGameInfoPtr game = tableGame();
            Poco::SharedPtr<blackjack::storage::CBJPlayer> own = game.isNull() ? nullptr : game->GetCurrentPlayer();
            Poco::SharedPtr<blackjack::storage::CBJPlayer> active = game.isNull() ? nullptr : game->GetActivePlayer();
            if (own.isNull() || active.isNull() || active->GetPlayerId() == own->GetPlayerId())
            {
                p.Say(own.isNull() || active.isNull() ? "preselect: no seat before the user is acting"
                                                      : "preselect: the user's turn came before the mark");
                return false;
            }
        }
        if (!button || !button->isEnabled())
        {
            p.Say("preselect: the panel's " + a + " button is not enabled");
            return false;
        }
        if (!touch(button, "the pre-select panel's " + a))
            return false;
        if (panel->GetSelectedValue() != decisions.at(a))
        {
            p.Say("preselect: the panel marks " + std::to_string(panel->GetSelectedValue()) + ", not " + a);
            return false;
        }
        p.Say("pre-select: " + a + " marked");
        const size_t repliesBefore = p.m_replies.size();
        // Bots holding their move (server bots-hold) make it now that the mark is in.
        if (!world::server.upstream.empty())
        {
            const SwitchReply go = SwitchOverHttp(world::server.upstream, "bots-go", UserPid(), {});
            if (!go.ok)
            {
                p.Say("server: bots-go did not take: " + go.error);
                return false;
            }
            if (go.held)
                p.Say("server: the bot before the user makes the move it held");
        }
        // His turn: the mark is read and carried out, and the turn panel never comes for it.
        bool turnPanel = false;
        int cards = 0;
        auto decided = [&] {
            std::vector<blackjack::ui::CBJActionImmediatelyPanelLayer*> turn;
            FindOfKind(Running(), turn);
            turnPanel = turnPanel || (!turn.empty() && slidIn(turn[0]));
            // The mark read (his turn began): the app's clock may run ahead again.
            if (panel->GetSelectedValue() == 9)
                p.m_keepRealTime = realTime;
            blackjack::storage::CBJGameInfoPtr game = tableGame();
            Poco::SharedPtr<blackjack::storage::CBJPlayer> own = game.isNull() ? nullptr : game->GetCurrentPlayer();
            Poco::SharedPtr<blackjack::storage::CBJCards> hand = own.isNull() ? nullptr : own->GetCards(0);
            cards = hand.isNull() ? 0 : hand->GetSizeOfDeck();
            return turnPanel || (!game.isNull() && game->GetGameStage() >= blackjack::transaction::EBJGameStage_DealersTurn);
        };
        const bool over = p.RunUntil(decided, 2 * bound, "the user's turn to carry out the mark");
        // The app's own move, taken by the server (not the server's time-out for a turn the app
        // never saw); the stand keeps the two cards, the other marks go on as the rules let them.
        bool sent = false;
        auto answered = [&] {
            for (size_t i = repliesBefore; i < p.m_replies.size() && !sent; ++i)
                sent = p.m_replies[i].ok && p.m_replies[i].act == "bj_" + a;
            return sent;
        };
        // Its answer may pass the tap a moment after the table has moved on. A split carried out
        // brings the turn panel for its first hand, a hit that leaves the hand open for the next
        // card: there the server must have taken the mark.
        const bool panelAfter = a == "split" || a == "hit";
        if (over && (!turnPanel || panelAfter) && !answered())
            p.RunUntil(answered, bound / 3, "the server's answer to the app's " + a);
        const bool carried = over && (!turnPanel || panelAfter) && sent && (a != "stand" || cards == 2);
        if (carried)
            p.m_preselected = a;
        p.Say(carried     ? "pre-select: " + a + " carried out when the user's turn came"
              : turnPanel && !panelAfter ? "preselect: the turn panel came instead"
              : over && !sent ? "preselect: the app never sent the " + a + " (the server's time-out played the turn)"
                              : "preselect: the mark was not carried out");
        return carried;
    }
    if (op == "expect-table-mode")
    {
        // The server's word on the user's seat: the mode of the table it seats him at.
        long long table = 0;
        int mode = -1;
        const bool seated = p.RunUntil(
            [&] { return SeatOverHttp(world::server.upstream, UserPid(), table, mode) && table > 0; }, bound,
            "the server to seat the user");
        p.Say(seated ? "server: seats you at table " + std::to_string(table) + ", mode " + std::to_string(mode)
                     : std::string("expect-table-mode: the server seats you at no table"));
        return seated && std::to_string(mode) == a;
    }
    if (op == "expect-seat")
    {
        const std::string name = rest.empty() ? a : a + " " + rest;
        const bool seated = p.RunUntil(
            [&] {
                std::vector<blackjack::ui::CBJPlayerLayer*> seats;
                FindOfKind(Running(), seats);
                for (blackjack::ui::CBJPlayerLayer* seat : seats)
                    if (!seat->GetPlayer().isNull() && seat->GetPlayer()->GetName() == name && seat->isVisibleInTree())
                        return true;
                return false;
            },
            bound);
        p.Say(name + (seated ? " sits at the table" : " sits at no seat of the table"));
        return seated;
    }
    if (op == "wait-hand-over")
    {
        // The hand at the table when the step begins is over once the table takes bets for another.
        int stage = -1;
        const long long hand = TableGame(stage);
        if (hand == 0)
        {
            p.Say("wait-hand-over: no hand at a table");
            return false;
        }
        const bool over = p.RunUntil(
            [&] {
                const long long now = TableGame(stage);
                return now != 0 && now != hand && stage == blackjack::transaction::EBJGameStage_Betting;
            },
            2 * bound, "game " + std::to_string(hand) + " to end and the next to take bets");
        p.Say(over ? "game " + std::to_string(hand) + " is over" : "wait-hand-over: game " + std::to_string(hand) + " goes on");
        return over;
    }
    return false;
}

} // namespace demo
