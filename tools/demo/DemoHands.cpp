// The player at a table: each hand told once it is over, the user's decisions by touch, the
// hands played one after another.
#include "demo/DemoPlayer.h"

#include "demo/DemoPlayerWorld.h"
#include "demo/DemoRules.h"
#include "demo/DemoTap.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "engine/base/Director.h"
#include "engine/debug/SceneDump.h"
#include "engine/nodes/Node.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemSprite.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <map>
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

void FindViews(engine::Node* node, std::vector<blackjack::ui::CBJInGameView*>& out)
{
    if (!node)
        return;
    if (auto* view = dynamic_cast<blackjack::ui::CBJInGameView*>(node))
        out.push_back(view);
    for (engine::Node* child : node->getChildren())
        FindViews(child, out);
}

bool Enabled(engine::MenuItemSprite* button)
{
    return button && button->isEnabled() && button->isVisibleInTree();
}

// The ranks of a hand's face-up cards, 1 (ace) to 13 (king).
std::vector<int> Ranks(const blackjack::storage::CBJCards& hand)
{
    std::vector<int> ranks;
    for (const auto& card : hand.GetCards())
        if (!card.isNull() && !card->GetIsFaceDown())
            ranks.push_back(static_cast<int>(card->GetCardValue()));
    return ranks;
}

// The table as the table logic holds it, null pieces when the scene is not a table.
struct TableView
{
    blackjack::ui::CBJInGameScene* scene = nullptr;
    blackjack::storage::CBJGameInfoPtr game;
    Poco::SharedPtr<blackjack::storage::CBJPlayer> own;
    int stage = -1;
    long long gameId = 0;

    TableView()
    {
        scene = dynamic_cast<blackjack::ui::CBJInGameScene*>(engine::Director::getInstance()->getRunningScene());
        Poco::AutoPtr<blackjack::controller::CBJBlackJackController> logic =
            scene ? scene->GetBlackJackController() : Poco::AutoPtr<blackjack::controller::CBJBlackJackController>();
        game = logic.isNull() ? blackjack::storage::CBJGameInfoPtr() : logic->GetGameInfo();
        if (game.isNull())
            return;
        own = game->GetCurrentPlayer();
        stage = static_cast<int>(game->GetGameStage());
        gameId = game->GetGameId();
    }
};

// The balance label of the user's own seat, null when no seat shows him.
engine::Label* OwnBalanceLabel(engine::Node* node, long long pid)
{
    if (!node)
        return nullptr;
    if (auto* seat = dynamic_cast<blackjack::ui::CBJPlayerLayer*>(node))
        if (!seat->GetPlayer().isNull() && seat->GetPlayer()->GetPlayerId() == pid && seat->GetBalanceLabel() &&
            seat->GetBalanceLabel()->isVisibleInTree())
            return seat->GetBalanceLabel();
    for (engine::Node* child : node->getChildren())
        if (engine::Label* found = OwnBalanceLabel(child, pid))
            return found;
    return nullptr;
}

// Whether a balance as a seat shows it ("12.5K", "1.25M", "950") stands for the chips: the
// figure is given to three digits, so it may be off by half of its last digit.
bool ShowsChips(const std::string& text, long long chips)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return false;
    const std::string suffix(end);
    const double unit = suffix == "K" ? 1e3 : suffix == "M" ? 1e6 : suffix == "B" ? 1e9 : suffix.empty() ? 1 : 0;
    if (unit == 0)
        return false;
    const double shown = value * unit;
    const double digit = std::pow(10.0, std::floor(std::log10(std::max(std::abs(static_cast<double>(chips)), 1.0))) - 2);
    return std::abs(shown - static_cast<double>(chips)) <= std::max(digit / 2, 0.5) + 1e-6 * std::abs(shown);
}

// "12,500"
std::string Chips(long long chips)
{
    std::string digits = std::to_string(chips < 0 ? -chips : chips);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return (chips < 0 ? "-" : "") + digits;
}

} // namespace

void DemoPlayer::PlanDeal(const std::string& kind, const std::vector<int>& own, int up)
{
    const TableView t;
    auto rank = [](int code) { return (code - 1) % 13 + 1; };
    m_plannedDeal = PlannedDeal();
    m_plannedDeal.kind = kind;
    for (int code : own)
        m_plannedDeal.own.push_back(rank(code));
    m_plannedDeal.up = rank(up);
    m_plannedDeal.game = t.gameId;
    Poco::SharedPtr<blackjack::storage::CBJCards> first = t.own.isNull() ? nullptr : t.own->GetCards(0);
    m_plannedDeal.gameDealt = t.stage >= blackjack::transaction::EBJGameStage_Insurance && !first.isNull() &&
                              first->GetSizeOfDeck() > 0;
    m_dealPlanned = true;
}

void DemoPlayer::ObserveTable()
{
    const TableView t;
    if (m_dealPlanned && m_failure.empty())
    {
        // The planned hand, once the user holds its two cards: his ranks and the dealer's up card.
        Poco::SharedPtr<blackjack::storage::CBJCards> first = t.own.isNull() ? nullptr : t.own->GetCards(0);
        Poco::SharedPtr<blackjack::storage::CBJDealer> dealer = t.game.isNull() ? nullptr : t.game->GetDealer();
        Poco::SharedPtr<blackjack::storage::CBJCards> up = dealer.isNull() ? nullptr : dealer->GetCards(0);
        const PlannedDeal& plan = m_plannedDeal;
        if (!t.scene && SceneName() == "CMainMenuSceneAbstract")
        {
            m_failure = "the hand planned as " + plan.kind + " was never dealt: the table was left before it";
            Say("DEAL CHECK FAILED: " + m_failure);
        }
        else if (!first.isNull() && first->GetSizeOfDeck() == 2 && !up.isNull() &&
                 t.stage >= blackjack::transaction::EBJGameStage_Insurance && (t.gameId != plan.game || !plan.gameDealt))
        {
            m_dealPlanned = false;
            const std::vector<int> ups = Ranks(*up);
            const std::string dealt = "you hold " + HandText(*first) + ", the dealer shows " + HandText(*up);
            if (Ranks(*first) == plan.own && ups.size() == 1 && ups[0] == plan.up)
                Say("check: game " + std::to_string(t.gameId) + " dealt as " + plan.kind + " (" + dealt + ")");
            else
            {
                m_failure = "game " + std::to_string(t.gameId) + ", planned as " + plan.kind + ", was dealt otherwise: " +
                            dealt;
                Say("DEAL CHECK FAILED: " + m_failure);
            }
        }
    }
    // A hand is told once it is over: the next hand began or the table was left.
    if (t.gameId != m_lastHandShown && !m_handText.empty())
    {
        for (const std::string& line : m_handText)
            Say(line);
        m_handText.clear();
    }
    m_lastHandShown = t.gameId;
    if (t.game.isNull() || t.stage < blackjack::transaction::EBJGameStage_DealersTurn)
        return;
    Poco::SharedPtr<blackjack::storage::CBJDealer> dealer = t.game->GetDealer();
    Poco::SharedPtr<blackjack::storage::CBJCards> dealerHand =
        dealer.isNull() ? Poco::SharedPtr<blackjack::storage::CBJCards>() : dealer->GetCards(0);
    if (dealerHand.isNull() || dealerHand->GetSizeOfDeck() < 2)
        return;
    std::vector<std::string> lines{"hand " + std::to_string(t.gameId) + ":"};
    for (int seat = 0; seat < 5; ++seat)
    {
        Poco::SharedPtr<blackjack::storage::CBJPlayer> player = t.game->GetPlayerByPos(seat);
        if (player.isNull() || player->GetCardsList().empty())
            continue;
        std::string line = "  seat " + std::to_string(seat) + " " + player->GetName() +
                           (t.game->IsCurrentPlayer(player->GetPlayerId()) ? " (you)" : "") + ":";
        for (const auto& hand : player->GetCardsList())
            if (!hand.isNull() && hand->GetSizeOfDeck() > 0)
                line += " " + HandText(*hand) + ";";
        line += " chips " + std::to_string(player->GetChipStock());
        lines.push_back(line);
    }
    lines.push_back("  dealer: " + HandText(*dealerHand));
    m_handText.swap(lines);

    // The hand being checked: its last picture before the table moves on is its final one.
    if (m_book.gameId != t.gameId || t.own.isNull() || t.own->GetCardsList().empty())
        return;
    m_book.hands.clear();
    m_book.handText.clear();
    for (const auto& hand : t.own->GetCardsList())
        if (!hand.isNull() && hand->GetSizeOfDeck() > 0)
        {
            m_book.hands.push_back(Ranks(*hand));
            m_book.handText.push_back(HandText(*hand));
        }
    m_book.dealer = Ranks(*dealerHand);
    m_book.dealerText = HandText(*dealerHand);
    m_book.final = !m_book.hands.empty() && m_book.dealer.size() >= 2;
}

long long DemoPlayer::PlayHand(int number)
{
    // Until the user's decisions of one hand are made, by the rules at the top of DemoPlayer.h.
    m_book = HandBook();
    m_book.number = number;
    const std::string label = number > 0 ? "hand " + std::to_string(number) : std::string("the hand");
    long long lastDecision = -1;
    engine::Node* lastPopup = nullptr;
    int popupFrames = 0;
    auto done = [&]() -> bool {
        const TableView t;
        if (!t.scene)
            return m_book.gameId != 0;
        if (t.own.isNull())
            return false;
        if (m_book.gameId != 0 && (t.gameId != m_book.gameId || t.stage >= blackjack::transaction::EBJGameStage_DealersTurn))
            return true;
        Poco::SharedPtr<blackjack::storage::CBJCards> first = t.own->GetCards(0);
        if (m_book.gameId == 0 && t.stage >= blackjack::transaction::EBJGameStage_Insurance &&
            t.gameId != m_lastHandPlayed && !first.isNull() && first->GetSizeOfDeck() >= 2 && t.own->GetBet() > 0)
        {
            // The deal: the stake is taken, the server's ledger shows it.
            m_book.gameId = t.gameId;
            m_book.pid = t.own->GetPlayerId();
            m_book.bet = t.own->GetBet();
            // Without the server in this process the app's own figure anchors the check.
            m_book.atDeal = m_options.ledger ? m_options.ledger(m_book.pid) : t.own->GetChipStock();
            // A double or split marked on the pre-select panel is in already: its stake with it.
            if (m_preselected == "double")
            {
                m_book.atDeal += m_book.bet;
                m_book.doubled.push_back(0);
            }
            else if (m_preselected == "split")
                for (size_t i = 1; i < t.own->GetCardsList().size(); ++i)
                    if (!t.own->GetCardsList()[i].isNull() && t.own->GetCardsList()[i]->GetSizeOfDeck() > 0)
                        m_book.atDeal += m_book.bet;
            m_preselected.clear();
            Poco::SharedPtr<blackjack::storage::CBJDealer> dealer = t.game->GetDealer();
            Poco::SharedPtr<blackjack::storage::CBJCards> up = dealer.isNull() ? nullptr : dealer->GetCards(0);
            Say(label + " (game " + std::to_string(t.gameId) + "): bet " + Chips(m_book.bet) + ", you hold " +
                HandText(*first) + (up.isNull() ? std::string() : ", the dealer shows " + HandText(*up)));
            if (first->IsNaturalBlackJack())
                Say("decision: " + label + ", your hand: none to make, a natural");
            if (t.stage >= blackjack::transaction::EBJGameStage_DealersTurn)
                return true;
        }
        engine::Node* popup = TopPopup();
        popupFrames = popup && popup == lastPopup ? popupFrames + 1 : 0;
        lastPopup = popup;
        if (popup)
        {
            // Once it has scaled in and taken its touches: insurance is answered by the rule, any
            // other popup (the table's gift suggestion) is closed.
            if (popupFrames < 40)
                return false;
            popupFrames = 0;
            std::vector<engine::Node*> titles;
            FindAll(popup, "TitleLabel", titles);
            auto* title = titles.empty() ? nullptr : dynamic_cast<engine::Label*>(titles[0]);
            const bool insurance = title && title->getString() == "Get Insurance?";
            const int holding = first.isNull() ? 0 : rules::Total(Ranks(*first));
            const bool buy = insurance && holding >= 19;
            std::vector<const char*> names = {"CloseButton", "CloseBtn", "OkBtn"};
            if (insurance)
                names = {buy ? "YesBtn" : "NoBtn"};
            for (const char* name : names)
            {
                std::vector<engine::Node*> found;
                FindAll(popup, name, found);
                for (engine::Node* n : found)
                    if (n->isVisibleInTree())
                    {
                        if (insurance)
                        {
                            m_book.offered = true;
                            m_book.insured = buy;
                            Say("decision: " + label + ", your hand: insurance " + (buy ? "bought" : "declined") +
                                " holding " + std::to_string(holding));
                        }
                        Say(TouchLine(n));
                        engine::Director::getInstance()->getTouchDispatcher()->tapNode(n);
                        return false;
                    }
            }
            return false;
        }
        blackjack::ui::CBJActionImmediatelyPanelLayer* panel = FindTurnPanel(t.scene);
        if (!panel || !panel->isVisibleInTree() || std::abs(panel->getPositionY()) > 0.5f ||
            t.stage != blackjack::transaction::EBJGameStage_PlayersTurn || m_book.gameId == 0)
            return false;
        const int handIndex = panel->GetHandIndex();
        Poco::SharedPtr<blackjack::storage::CBJCards> hand = t.own->GetCards(handIndex);
        if (hand.isNull() || hand->GetSizeOfDeck() < 2)
            return false;
        const long long key = (handIndex + 1) * 100 + hand->GetSizeOfDeck() + 10 * t.own->GetNumOfHands();
        if (key == lastDecision)
            return false; // the decision is on its way
        const int total = hand->GetSecondCombinationValue();
        Poco::SharedPtr<blackjack::storage::CBJCard> one = hand->GetCard(0);
        Poco::SharedPtr<blackjack::storage::CBJCard> two = hand->GetCard(1);
        const bool pair = hand->GetSizeOfDeck() == 2 && one && two && one->GetCardValue() == two->GetCardValue();
        const int rank = one ? static_cast<int>(one->GetCardValue()) : 0;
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
        if (what == "split")
            ++m_book.splits;
        if (what == "double")
            m_book.doubled.push_back(handIndex);
        const int hands = t.own->GetNumOfHands();
        Say("decision: " + label + ", your hand" +
            (hands > 1 ? " " + std::to_string(handIndex + 1) + " of " + std::to_string(hands) : std::string()) + ": " +
            what + " on " + HandText(*hand));
        Say(TouchLine(button));
        engine::Director::getInstance()->getTouchDispatcher()->tapNode(button);
        return false;
    };
    const bool ok = RunUntil(done, 2 * m_options.waitBound, label + " to be dealt and played to the dealer's turn");
    return ok ? m_book.gameId : 0;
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
    // change-bet button once the next hand takes bets. Each hand is checked once it has ended.
    m_lastEnd = -1;
    for (int i = 0; i < m_options.hands; ++i)
    {
        if (i > 0 && i % 10 == 3 && m_options.botsBet)
        {
            if (!SitOut(i + 1))
                return false;
            continue;
        }
        if (i > 0)
            for (const char* name : {"ChangeBetButton", "SetBetButton"})
            {
                if (!RunUntil([&] { return FindVisible(name) != nullptr; }, m_options.waitBound,
                              std::string(name) + " to show"))
                    return false;
                for (int f = 0; f < 40; ++f)
                    Frame();
                engine::Node* node = FindVisible(name);
                if (!node)
                    return false;
                Say(TouchLine(node));
                engine::Director::getInstance()->getTouchDispatcher()->tapNode(node);
                Frame();
            }
        const long long played = PlayHand(i + 1);
        if (played == 0)
            return false;
        m_lastHandPlayed = played;
        if (!WaitNextBets(played) || !CheckHand())
            return false;
    }
    // Animations on, the frame clock as fast as --fast lets it run; the waits for the server count.
    const double ms = 1000.0 * (ThreadCpuSeconds() - cpuBefore);
    char text[96];
    std::snprintf(text, sizeof(text), "render thread: %.0f ms of CPU for %d hand(s), %.0f ms a hand", ms,
                  m_options.hands, ms / m_options.hands);
    Say(text);
    return true;
}

bool DemoPlayer::SitOut(int number)
{
    const std::string label = "hand " + std::to_string(number);
    const TableView t;
    if (t.own.isNull() || t.stage != blackjack::transaction::EBJGameStage_Betting || !m_options.botsBet(t.own->GetPlayerId()))
    {
        Say(label + ": the table's bots did not bet for a hand without you");
        return false;
    }
    const long long game = t.gameId;
    const long long pid = t.own->GetPlayerId();
    Say(label + " (game " + std::to_string(game) + "): you sit it out, the table's bots bet");
    // The table's count-down runs in real time; the app's idle minute for a user without a bet
    // must see that time as a phone would, not twenty times of it.
    m_keepRealTime = true;
    const bool dealt = RunUntil(
        [&] {
            const TableView now;
            return now.gameId != game || now.stage >= blackjack::transaction::EBJGameStage_Insurance;
        },
        2 * m_options.waitBound, label + " to be dealt without you");
    m_keepRealTime = false;
    if (!dealt || !WaitNextBets(game))
        return false;
    long long held = 0, ledger = 0;
    const long long expected = m_lastEnd;
    auto still = [&] {
        const TableView now;
        held = now.own.isNull() ? -1 : now.own->GetChipStock();
        ledger = m_options.ledger ? m_options.ledger(pid) : held;
        return expected < 0 ? held == ledger : held == expected && ledger == expected;
    };
    if (!RunUntil(still, m_options.waitBound / 3, "the chips to stay as they were"))
    {
        Say("HAND CHECK FAILED: " + label + " (game " + std::to_string(game) + ") sat out: the app holds " + Chips(held) +
            ", the server's ledger " + Chips(ledger) + (expected < 0 ? "" : ", the last hand left " + Chips(expected)));
        return false;
    }
    Say("check: " + label + " sat out: the app " + Chips(held) + ", the server " + Chips(ledger) + ": unchanged");
    m_lastEnd = held;
    ++m_tally.satOut;
    return true;
}

bool DemoPlayer::CheckHand()
{
    const HandBook& b = m_book;
    const std::string label = (b.number > 0 ? "hand " + std::to_string(b.number) : std::string("the hand")) + " (game " +
                              std::to_string(b.gameId) + ")";
    if (!b.final)
    {
        Say("HAND CHECK FAILED: " + label + ": the dealer's play never showed");
        return false;
    }
    rules::Book book;
    book.dealer = b.dealer;
    for (size_t i = 0; i < b.hands.size(); ++i)
    {
        const bool doubled = std::count(b.doubled.begin(), b.doubled.end(), static_cast<int>(i)) > 0 && b.hands[i].size() == 3;
        book.hands.push_back({b.hands[i], doubled ? 2 * b.bet : b.bet, b.hands.size() > 1});
    }
    book.insuranceStake = b.insured ? b.bet / 2 : 0;
    const long long change = rules::Change(book);
    const long long before = b.atDeal + b.bet;
    const long long expected = before + change;
    // What the claim brings back: a claim the server refused leaves it owed to the lobby's recovery.
    const long long claim = rules::Claimed(book);
    bool refused = false;

    long long held = 0, ledger = 0;
    std::string shown;
    auto figures = [&] {
        const TableView t;
        held = t.own.isNull() ? -1 : t.own->GetChipStock();
        ledger = m_options.ledger ? m_options.ledger(b.pid) : expected;
        engine::Label* balance = OwnBalanceLabel(t.scene, b.pid);
        shown = balance ? balance->getString() : std::string();
    };
    auto claimOnItsWay = [&] {
        for (const std::string& name : m_tap->onTheirWay())
            if (Names(name, "game/claim_reward"))
                return true;
        return false;
    };
    auto agree = [&] {
        figures();
        // A lost hand's chips agree without its claim: the server's taking of the claim is awaited too.
        if (!m_tap || b.claimed > 0)
            return held == expected && ledger == expected && ShowsChips(shown, expected);
        // Refused, and a moment later not on its way again: the app and the server hold the hand
        // without what its claim would have brought back. The seat may still show the table's own
        // reckoning until the next deal shows the server's figure.
        refused = b.claimRefused && m_engineSeconds - b.claimAnsweredAt >= 1 && !claimOnItsWay() &&
                  QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0;
        const long long unpaid = expected - claim;
        return refused && held == unpaid && ledger == unpaid && (ShowsChips(shown, unpaid) || ShowsChips(shown, expected));
    };
    // The claim and the app's own settling may still be on their way when the next hand opens.
    const bool settled = RunUntil(agree, m_options.waitBound / 3, "the chips of " + label + " to settle");
    // The stake of this hand came off what the last one left (no purchase comes between them).
    const bool betTaken = m_lastEnd < 0 || before == m_lastEnd;
    std::string hands;
    for (size_t i = 0; i < b.handText.size(); ++i)
        hands += (i ? "; " : "") + b.handText[i] + (book.hands[i].bet != b.bet ? " (doubled)" : "");
    const std::string text = label + ": you " + hands + (b.insured ? ", insured" : "") + "; dealer " + b.dealerText +
                             "; chips before " + Chips(before) + ", change " + (change > 0 ? "+" : "") + Chips(change);
    // Answers to the claim other than its taking (an error page, a refusal, a dropped answer) are
    // told: the app asks again, and the hand is judged by its outcome.
    std::string faults;
    for (const std::string& f : b.claimFaults)
        faults += (faults.empty() ? "" : ", ") + f;
    refused = refused && settled;
    if (refused)
        Say(label + ": the claim was answered " + faults + " and not sent again: the hand is left to the lobby's recovery" +
            (claim > 0 ? ", owed the " + Chips(claim) + " its claim brings back" : ", owed nothing (its claim brings nothing back)"));
    else if (!faults.empty())
        Say(label + ": the claim was answered " + faults + (b.claimed > 0 ? ", then taken" : ""));
    // Taken once: a second taking would pay the hand twice.
    if (!settled || !betTaken || b.claimed > 1)
    {
        Say("HAND CHECK FAILED: " + text);
        if (m_tap && b.claimed == 0)
            Say(b.claimFaults.empty() ? "  the hand's claim was never answered" : "  the server never took the hand's claim");
        else if (b.claimed > 1)
            Say("  the server took the hand's claim " + std::to_string(b.claimed) + " times");
        Say("  by the table's rules: " + Chips(expected) + "; the app holds " + Chips(held) + " and shows \"" + shown +
            "\"; the server's ledger: " + Chips(ledger) +
            (betTaken ? std::string() : "; the last hand left " + Chips(m_lastEnd) + ", the stake came off " +
                                            Chips(before)));
        return false;
    }
    const long long owed = refused ? claim : 0;
    const bool stillShown = owed > 0 && !ShowsChips(shown, held);
    Say("check: " + text + ": the app " + Chips(held) + " (shows " + shown +
        (stillShown ? ", the table's own reckoning until the next deal" : "") + "), the server " + Chips(ledger) +
        ", the rules " + Chips(expected) + (owed > 0 ? " less the " + Chips(owed) + " owed" : std::string()) + ": agree");
    // The next hand's stake comes off what the server holds; the recovery pays the rest in the lobby.
    m_lastEnd = expected - owed;
    if (owed > 0)
    {
        Owed o;
        o.label = label;
        o.pid = b.pid;
        o.gameId = b.gameId;
        o.chips = owed;
        m_owed.push_back(o);
    }

    ++m_tally.hands;
    if (b.hands.size() == 1 && rules::Natural(b.hands[0], false))
        ++m_tally.naturals;
    if (rules::DealerNatural(b.dealer))
        ++m_tally.dealerNaturals;
    if (rules::Bust(b.dealer))
        ++m_tally.dealerBusts;
    m_tally.splits += b.splits;
    m_tally.insurances += b.insured ? 1 : 0;
    m_tally.insuranceDeclined += b.offered && !b.insured ? 1 : 0;
    for (const rules::Hand& h : book.hands)
    {
        m_tally.doubles += h.bet != b.bet ? 1 : 0;
        m_tally.busts += rules::Bust(h.ranks) ? 1 : 0;
        const long long back = rules::Returned(book.dealer, h.ranks, h.split, h.bet);
        if (back > h.bet)
            ++m_tally.wins;
        else if (back == h.bet)
            ++m_tally.pushes;
        else
            ++m_tally.losses;
    }
    return true;
}

bool DemoPlayer::WaitHandOver(long long game)
{
    // The hand has ended once the table shows its end or has moved on to the next hand; its
    // last picture is then final. A popup that comes with the claim stays up.
    return RunUntil(
        [&] {
            const TableView t;
            return !t.scene || t.game.isNull() || t.gameId != game || t.stage == blackjack::transaction::EBJGameStage_Ended;
        },
        2 * m_options.waitBound, "the hand to end");
}

bool DemoPlayer::WaitGift(const std::string& name)
{
    // The gift in use on the seat of the player ("you": the user), its flight to the seat over.
    std::string where = "no seat";
    const bool shown = RunUntil(
        [&] {
            const TableView t;
            std::vector<blackjack::ui::CBJInGameView*> views;
            FindViews(t.scene, views);
            if (t.game.isNull() || views.empty())
                return false;
            for (int seat = 0; seat < 5; ++seat)
            {
                Poco::SharedPtr<blackjack::storage::CBJPlayer> player = t.game->GetPlayerByPos(seat);
                if (player.isNull() || (name == "you" ? !t.game->IsCurrentPlayer(player->GetPlayerId()) : player->GetName() != name))
                    continue;
                where = "seat " + std::to_string(seat);
                engine::Node* gift = views[0]->getChildByTag(blackjack::ui::CBJInGameView::kGiftTagBase + seat);
                if (!gift || !Shown(gift))
                    return false;
                const engine::Point rest = views[0]->convertToNodeSpace(views[0]->GetDefaulPlayerGiftPosition(seat));
                return std::abs(gift->getPositionX() - rest.x) < 1 && std::abs(gift->getPositionY() - rest.y) < 1;
            }
            return false;
        },
        m_options.waitBound, "a gift on the seat of " + name);
    Say(std::string(shown ? "a gift shows" : "no gift shows") + " on the seat of " + name + " (" + where + ")");
    return shown;
}

std::string DemoPlayer::TallyText() const
{
    const Tally& t = m_tally;
    auto n = [](int count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    return "hands: " + n(t.hands, "hand played and checked", "hands played and checked") +
           (t.satOut ? ", " + n(t.satOut, "sat out", "sat out") : std::string()) + "; " +
           n(t.naturals, "natural", "naturals") + ", " + n(t.dealerNaturals, "dealer natural", "dealer naturals") + ", " +
           n(t.splits, "split", "splits") + ", " + n(t.doubles, "double", "doubles") + ", " +
           n(t.insurances, "insurance bought", "insurances bought") + " (" + std::to_string(t.insuranceDeclined) +
           " declined), " + n(t.pushes, "push", "pushes") + ", " + n(t.busts, "bust", "busts") + " (" +
           n(t.dealerBusts, "dealer bust", "dealer busts") + "); " + std::to_string(t.wins) + " won, " +
           std::to_string(t.losses) + " lost";
}

bool DemoPlayer::WaitNextBets(long long last)
{
    // A bet is refused until the hand played last has ended and the next one takes bets. A popup
    // that comes meanwhile (the level-up a claim brings, the table's gift suggestion) is closed
    // once it has scaled in, as the user would before betting again.
    engine::Node* lastPopup = nullptr;
    int popupFrames = 0;
    int frames = 0;
    auto betting = [&] {
        // The rating prompt a level brings opens a device alert (its popup stays hidden and holds
        // the popup queue until it is answered): "Remind me later", as a user would, a few times a
        // second as the device is asked over its bridge.
        if (++frames % 10 == 0 && world::server.answerAlert && world::server.answerAlert(2))
            Say("alert: the device's alert answered with its button 2 between hands");
        engine::Node* popup = TopPopup();
        popupFrames = popup && popup == lastPopup ? popupFrames + 1 : 0;
        lastPopup = popup;
        if (popup && popupFrames >= 40)
        {
            popupFrames = 0;
            for (const char* name : {"CloseButton", "CloseBtn", "OkBtn"})
            {
                std::vector<engine::Node*> found;
                FindAll(popup, name, found);
                for (engine::Node* n : found)
                    if (n->isVisibleInTree())
                    {
                        Say(TouchLine(n));
                        engine::Director::getInstance()->getTouchDispatcher()->tapNode(n);
                        return false;
                    }
            }
        }
        const TableView t;
        return !popup && !t.game.isNull() && t.gameId != last && t.stage == blackjack::transaction::EBJGameStage_Betting;
    };
    return RunUntil(betting, 2 * m_options.waitBound, "the next hand to take bets");
}

namespace {

const char* const kLobby = "CMainMenuSceneAbstract";

// The signed-in user's player id and chips as the app holds them; 0 and -1 when nobody is signed in.
void SignedInUser(long long& pid, long long& chips)
{
    pid = 0;
    chips = -1;
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    QVTemplate::storage::CUserPtr user =
        core.isNull() || core->GetAccountManager().isNull() ? nullptr : core->GetAccountManager()->GetCurrentUser();
    if (user.isNull())
        return;
    pid = user->GetPid();
    chips = user->GetChip();
}

// The store gives the recovery's queue ten entries at a time; a hand beyond them is not seen.
const size_t kQueueShown = 10;

// The games the app's reward-recovery queue holds for the player (the first kQueueShown).
std::vector<long long> QueuedGames(long long pid)
{
    std::vector<long long> games;
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    if (core.isNull() || core->GetGameDataProcessor().isNull())
        return games;
    QVTemplate::storage::CInGameIdentityListPtr entries = core->GetGameDataProcessor()->GetClaimRewardQueues(pid);
    if (!entries.isNull())
        for (const auto& entry : *entries)
            if (!entry.isNull())
                games.push_back(entry->GetGameId());
    return games;
}

bool RecoveryRunning()
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    return !core.isNull() && !core->GetRetryClaimRewardManager().isNull() &&
           core->GetRetryClaimRewardManager()->IsRetryProcessRunning();
}

// The chips a result popup's message names ("... You won 2000 chips."), -1 when it names none.
long long AmountIn(const std::string& message)
{
    const size_t at = message.find_first_of("0123456789");
    if (at == std::string::npos)
        return -1;
    long long amount = 0;
    for (size_t i = at; i < message.size() && (std::isdigit(static_cast<unsigned char>(message[i])) || message[i] == ','); ++i)
        if (message[i] != ',')
            amount = 10 * amount + (message[i] - '0');
    return amount;
}

} // namespace

void DemoPlayer::ObserveRecovery(const std::string& newPopupTitle, engine::Node* popup)
{
    if (m_owed.empty() || !m_failure.empty())
    {
        m_quietFrom = -1;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool lobby = SceneName() == kLobby;
    for (Owed& o : m_owed)
        if (lobby && !o.inLobby)
        {
            o.inLobby = true;
            Say("recovery: back in the lobby, " + o.label + " is owed " + Chips(o.chips));
        }
    // The recovery tells each hand it pays with a result popup, in the order the hands were queued.
    if (popup && newPopupTitle == "Connection Interupted")
    {
        std::vector<engine::Node*> messages;
        FindAll(popup, "MessageLabel", messages);
        auto* message = messages.empty() ? nullptr : dynamic_cast<engine::Label*>(messages[0]);
        const long long amount = message ? AmountIn(message->getString()) : -1;
        auto owed = std::find_if(m_owed.begin(), m_owed.end(),
                                 [&](const Owed& o) { return !o.paid && o.inLobby && o.chips == amount; });
        if (owed == m_owed.end())
            Say("recovery: the result popup names " + (amount < 0 ? std::string("no chips") : Chips(amount)) +
                ", for none of the hands owed");
        else
        {
            owed->paid = true;
            owed->waitFrom = m_engineSeconds;
            owed->waitSince = now;
            Say("recovery: " + owed->label + " is settled from the lobby: \"Connection Interupted\" with the " +
                Chips(amount) + " owed");
        }
    }
    // A hand whose entry has left the queue without its popup: the popup may still wait behind
    // another in the popup queue, or the recovery settled it without paying.
    if (lobby && now - m_queueRead >= std::chrono::milliseconds(200))
    {
        m_queueRead = now;
        std::map<long long, std::vector<long long>> queued;
        for (Owed& o : m_owed)
        {
            if (o.paid || !o.inLobby || o.waitFrom >= 0)
                continue;
            if (!queued.count(o.pid))
                queued[o.pid] = QueuedGames(o.pid);
            const std::vector<long long>& games = queued[o.pid];
            if (games.size() < kQueueShown && std::find(games.begin(), games.end(), o.gameId) == games.end())
            {
                o.waitFrom = m_engineSeconds;
                o.waitSince = now;
            }
        }
    }
    const bool calm = OnItsWay().empty();
    // The recovery done and nothing on its way or up, for a moment of the app's clock and of real
    // time: a result popup is no longer to come.
    if (!calm || RecoveryRunning() || TopPopup())
        m_quietFrom = -1;
    else if (m_quietFrom < 0)
    {
        m_quietFrom = m_engineSeconds;
        m_quietSince = now;
    }
    const bool noPopupToCome = m_quietFrom >= 0 && m_engineSeconds - m_quietFrom >= 1 &&
                               now - m_quietSince >= std::chrono::milliseconds(300);
    long long pid = 0, app = -1;
    SignedInUser(pid, app);
    for (auto it = m_owed.begin(); it != m_owed.end();)
    {
        // Paid: once nothing is on its way, the app holds the chips the ledger has.
        if (it->paid && calm && pid == it->pid && now - m_ledgerAsked >= std::chrono::milliseconds(200))
        {
            m_ledgerAsked = now;
            const long long server = m_options.ledger ? m_options.ledger(pid) : app;
            if (server == app)
            {
                Say("recovery: " + it->label + " paid: the app holds " + Chips(app) + ", the server's ledger " +
                    Chips(server) + ": agree");
                it = m_owed.erase(it);
                continue;
            }
        }
        // Within a wait's bound of the app's clock and of real time, or the real-time guard; a
        // popup no longer to come is not waited for.
        const double real = std::chrono::duration<double>(now - it->waitSince).count();
        const double bound = m_options.waitBound;
        if (it->waitFrom >= 0 && ((!it->paid && noPopupToCome) || (m_engineSeconds - it->waitFrom >= bound && real >= bound) ||
                                  real >= std::max(10 * bound, m_options.realGuard)))
        {
            const long long server = m_options.ledger && pid > 0 ? m_options.ledger(pid) : -1;
            m_failure = it->label + ": " +
                        (it->paid ? std::string("the recovery paid it, but the chips never agreed")
                                  : "it left the reward-recovery queue without the " + Chips(it->chips) +
                                        " it is owed being paid" +
                                        (m_recoveryRefusals > 0 ? " (the server refused " +
                                                                      std::to_string(m_recoveryRefusals) +
                                                                      " of its claims)"
                                                                : std::string())) +
                        "; the app holds " + Chips(app) + ", the server's ledger " + Chips(server);
            Say("HAND CHECK FAILED: " + m_failure);
            return;
        }
        ++it;
    }
}

bool DemoPlayer::SettleOwed()
{
    if (!m_failure.empty())
        return false;
    if (m_owed.empty())
        return true;
    // What the recovery is doing when the script ends is let finish; a hand it has not reached
    // (ten a visit to the lobby) or that the run never took back to the lobby stays owed.
    RunUntil(
        [&] {
            return m_owed.empty() ||
                   (!RecoveryRunning() && OnItsWay().empty() &&
                    std::none_of(m_owed.begin(), m_owed.end(), [](const Owed& o) { return o.waitFrom >= 0; }));
        },
        2 * m_options.waitBound, "the lobby's recovery to settle the hands owed");
    if (!m_failure.empty())
        return false;
    for (const Owed& o : m_owed)
        Say("HAND CHECK FAILED: " + o.label + ": the run ended with the " + Chips(o.chips) + " it is owed unpaid" +
            (o.inLobby ? ", still in the recovery's queue" : ", never back in the lobby"));
    return m_owed.empty();
}

} // namespace demo
