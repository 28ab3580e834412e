// The player at a table: each hand told once it is over, the user's decisions by touch, the
// hands played one after another.
#include "demo/DemoPlayer.h"

#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "engine/base/Director.h"
#include "engine/debug/SceneDump.h"
#include "engine/nodes/Node.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemSprite.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace demo {

namespace {

// "A♠", "10♥", "K♣": rank and suit of a card, "??" for one face down.
std::string CardText(const blackjack::storage::CBJCard& card)
{
    static const char* const ranks[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static const char* const suits[] = {"?", "\u2660", "\u2665", "\u2663", "\u2666"};
    const int value = static_cast<int>(card.GetCardValue());
    const int suit = static_cast<int>(card.GetSuit());
    if (card.GetIsFaceDown() || value < 1 || value > 13 || suit < 1 || suit > 4)
        return "??";
    return std::string(ranks[value]) + suits[suit];
}

// "A♠ K♥ = 21", "10♣ 6♦ 9♠ = BUST".
std::string HandText(const blackjack::storage::CBJCards& hand)
{
    std::string text;
    for (const auto& card : hand.GetCards())
        if (!card.isNull())
            text += CardText(*card) + " ";
    return text + "= " + (hand.IsBust() ? std::string("BUST") : std::to_string(hand.GetSecondCombinationValue()));
}

blackjack::ui::CBJActionImmediatelyPanelLayer* FindTurnPanel(engine::Node* node)
{
    if (!node)
        return nullptr;
    if (auto* panel = dynamic_cast<blackjack::ui::CBJActionImmediatelyPanelLayer*>(node))
        return panel;
    for (engine::Node* child : node->getChildren())
        if (auto* found = FindTurnPanel(child))
            return found;
    return nullptr;
}

bool Enabled(engine::MenuItemSprite* button)
{
    return button && button->isEnabled() && button->isVisibleInTree();
}

} // namespace

void DemoPlayer::ObserveTable()
{
    auto* table = dynamic_cast<blackjack::ui::CBJInGameScene*>(engine::Director::getInstance()->getRunningScene());
    // The table logic's own picture: it holds every hand's cards as they are dealt.
    Poco::AutoPtr<blackjack::controller::CBJBlackJackController> logic =
        table ? table->GetBlackJackController() : Poco::AutoPtr<blackjack::controller::CBJBlackJackController>();
    blackjack::storage::CBJGameInfoPtr game = logic.isNull() ? blackjack::storage::CBJGameInfoPtr() : logic->GetGameInfo();
    const long long gameId = game.isNull() ? 0 : game->GetGameId();
    // A hand is told once it is over: the next hand began or the table was left.
    if (gameId != m_lastHandShown && !m_handText.empty())
    {
        for (const std::string& line : m_handText)
            Say(line);
        m_handText.clear();
        if (m_handLedgerPid != 0)
            Say("  ledger: the server holds " + std::to_string(m_options.ledger(m_handLedgerPid)) + " chips for you");
        m_handLedgerPid = 0;
    }
    m_lastHandShown = gameId;
    if (game.isNull() || static_cast<int>(game->GetGameStage()) < blackjack::transaction::EBJGameStage_DealersTurn)
        return;
    Poco::SharedPtr<blackjack::storage::CBJDealer> dealer = game->GetDealer();
    Poco::SharedPtr<blackjack::storage::CBJCards> dealerHand =
        dealer.isNull() ? Poco::SharedPtr<blackjack::storage::CBJCards>() : dealer->GetCards(0);
    if (dealerHand.isNull() || dealerHand->GetSizeOfDeck() < 2)
        return;
    std::vector<std::string> lines{"hand " + std::to_string(gameId) + ":"};
    for (int seat = 0; seat < 5; ++seat)
    {
        Poco::SharedPtr<blackjack::storage::CBJPlayer> player = game->GetPlayerByPos(seat);
        if (player.isNull() || player->GetCardsList().empty())
            continue;
        std::string line = "  seat " + std::to_string(seat) + " " + player->GetName() +
                           (game->IsCurrentPlayer(player->GetPlayerId()) ? " (you)" : "") + ":";
        for (const auto& hand : player->GetCardsList())
            if (!hand.isNull() && hand->GetSizeOfDeck() > 0)
                line += " " + HandText(*hand) + ";";
        line += " chips " + std::to_string(player->GetChipStock());
        // The user's chips beside the emulator's ledger: the two must agree once the hand is paid.
        if (m_options.ledger && game->IsCurrentPlayer(player->GetPlayerId()))
            m_handLedgerPid = player->GetPlayerId();
        lines.push_back(line);
    }
    lines.push_back("  dealer: " + HandText(*dealerHand));
    m_handText.swap(lines);
}

long long DemoPlayer::PlayHand()
{
    // Until the user's decisions of one hand are made: his turn's panel is touched by a simple
    // rule (split aces and eights, double on 10 or 11, hit below 17, else stand), and an offer of
    // insurance is declined.
    long long played = 0;
    long long lastDecision = -1;
    engine::Node* lastPopup = nullptr;
    int popupFrames = 0;
    auto done = [&]() -> bool {
        auto* table = dynamic_cast<blackjack::ui::CBJInGameScene*>(engine::Director::getInstance()->getRunningScene());
        if (!table)
            return played != 0;
        Poco::AutoPtr<blackjack::controller::CBJBlackJackController> logic = table->GetBlackJackController();
        blackjack::storage::CBJGameInfoPtr game = logic.isNull() ? blackjack::storage::CBJGameInfoPtr() : logic->GetGameInfo();
        Poco::SharedPtr<blackjack::storage::CBJPlayer> own = game.isNull() ? nullptr : game->GetCurrentPlayer();
        if (own.isNull())
            return false;
        const int stage = static_cast<int>(game->GetGameStage());
        if (played != 0 && (game->GetGameId() != played || stage >= blackjack::transaction::EBJGameStage_DealersTurn))
            return true;
        engine::Node* popup = TopPopup();
        popupFrames = popup && popup == lastPopup ? popupFrames + 1 : 0;
        lastPopup = popup;
        if (popup)
        {
            // Once it has scaled in and taken its touches: insurance is declined, any other
            // popup (the table's gift suggestion) is closed.
            if (popupFrames < 40)
                return false;
            popupFrames = 0;
            std::vector<engine::Node*> titles;
            FindAll(popup, "TitleLabel", titles);
            auto* title = titles.empty() ? nullptr : dynamic_cast<engine::Label*>(titles[0]);
            const bool insurance = title && title->getString() == "Get Insurance?";
            for (const char* name : {"NoBtn", "CloseButton", "CloseBtn", "OkBtn"})
            {
                if (insurance != (std::string(name) == "NoBtn"))
                    continue;
                std::vector<engine::Node*> found;
                FindAll(popup, name, found);
                for (engine::Node* n : found)
                    if (n->isVisibleInTree())
                    {
                        Say(insurance ? std::string("decision: no insurance")
                                      : "touch: " + std::string(name) + " of " + engine::SceneDump::className(popup));
                        engine::Director::getInstance()->getTouchDispatcher()->tapNode(n);
                        return false;
                    }
            }
            return false;
        }
        blackjack::ui::CBJActionImmediatelyPanelLayer* panel = FindTurnPanel(table);
        if (!panel || !panel->isVisibleInTree() || std::abs(panel->getPositionY()) > 0.5f ||
            stage != blackjack::transaction::EBJGameStage_PlayersTurn)
            return false;
        const int handIndex = panel->GetHandIndex();
        Poco::SharedPtr<blackjack::storage::CBJCards> hand = own->GetCards(handIndex);
        if (hand.isNull() || hand->GetSizeOfDeck() < 2)
            return false;
        played = game->GetGameId();
        const long long key = (handIndex + 1) * 100 + hand->GetSizeOfDeck() + 10 * own->GetNumOfHands();
        if (key == lastDecision)
            return false; // the decision is on its way
        const int total = hand->GetSecondCombinationValue();
        Poco::SharedPtr<blackjack::storage::CBJCard> first = hand->GetCard(0);
        Poco::SharedPtr<blackjack::storage::CBJCard> second = hand->GetCard(1);
        const bool pair = hand->GetSizeOfDeck() == 2 && first && second && first->GetCardValue() == second->GetCardValue();
        const int rank = first ? static_cast<int>(first->GetCardValue()) : 0;
        engine::MenuItemSprite* button = nullptr;
        std::string what;
        if (pair && (rank == 1 || rank == 8) && Enabled(panel->GetSplitButton()))
            button = panel->GetSplitButton(), what = "split";
        else if (hand->GetSizeOfDeck() == 2 && (total == 10 || total == 11) && Enabled(panel->GetDoubleButton()))
            button = panel->GetDoubleButton(), what = "double";
        else if (total < 17 && Enabled(panel->GetHitButton()))
            button = panel->GetHitButton(), what = "hit";
        else if (Enabled(panel->GetStandButton()))
            button = panel->GetStandButton(), what = "stand";
        if (!button)
            return false;
        lastDecision = key;
        Say("decision: " + what + " on " + HandText(*hand) + " (hand " + std::to_string(handIndex) + ")");
        engine::Director::getInstance()->getTouchDispatcher()->tapNode(button);
        return false;
    };
    return RunUntil(done, 2 * m_options.waitBound) ? played : 0;
}

namespace {
// CPU time of the calling thread (the render thread here), in seconds.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
} // namespace

bool DemoPlayer::PlayHands()
{
    const double cpuBefore = ThreadCpuSeconds();
    // The first hand's bet is already placed; each further hand is bet again through the
    // change-bet button once the next hand takes bets.
    long long last = 0;
    for (int i = 0; i < m_options.hands; ++i)
    {
        if (i > 0)
        {
            if (!WaitNextBets(last))
                return false;
            for (const char* name : {"ChangeBetButton", "SetBetButton"})
            {
                if (!RunUntil([&] { return FindVisible(name) != nullptr; }, m_options.waitBound))
                    return false;
                for (int f = 0; f < 40; ++f)
                    Frame();
                engine::Node* node = FindVisible(name);
                if (!node)
                    return false;
                Say("touch: " + node->getName());
                engine::Director::getInstance()->getTouchDispatcher()->tapNode(node);
                Frame();
            }
        }
        last = PlayHand();
        if (last == 0)
            return false;
        m_lastHandPlayed = last;
    }
    // Animations on, the frame clock as fast as --fast lets it run; the waits for the server count.
    const double ms = 1000.0 * (ThreadCpuSeconds() - cpuBefore);
    char text[96];
    std::snprintf(text, sizeof(text), "render thread: %.0f ms of CPU for %d hand(s), %.0f ms a hand", ms,
                  m_options.hands, ms / m_options.hands);
    Say(text);
    return true;
}

bool DemoPlayer::WaitNextBets(long long last)
{
    // A bet is refused until the hand played last has ended and the next one takes bets.
    auto betting = [&] {
        auto* table = dynamic_cast<blackjack::ui::CBJInGameScene*>(engine::Director::getInstance()->getRunningScene());
        Poco::AutoPtr<blackjack::controller::CBJBlackJackController> logic =
            table ? table->GetBlackJackController() : Poco::AutoPtr<blackjack::controller::CBJBlackJackController>();
        blackjack::storage::CBJGameInfoPtr game = logic.isNull() ? blackjack::storage::CBJGameInfoPtr() : logic->GetGameInfo();
        return !game.isNull() && game->GetGameId() != last &&
               game->GetGameStage() == blackjack::transaction::EBJGameStage_Betting;
    };
    return RunUntil(betting, 2 * m_options.waitBound);
}

} // namespace demo
