#include "demo/DemoPlayerScreens.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/model/game/CTpRoom.h"
#include "QVTemplate/ui/CChangeUserPopupAbstract.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/lobby/CRoomCellLayerAbstract.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/transaction/EBJGameStage.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "blackjack/ui/panel/CBJActionPanelLayer.h"
#include "demo/DemoPlayer.h"
#include "demo/DemoTap.h"
#include "engine/base/Director.h"
#include "engine/debug/SceneDump.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemSprite.h"

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

namespace demo {

namespace {

DemoScreens::Server g_server;
// Values a server switch made that a later step types ({NAME} in a type step's text).
std::map<std::string, std::string> g_values;

template <class T> void FindOfKind(engine::Node* node, std::vector<T*>& out)
{
    if (!node)
        return;
    if (T* t = dynamic_cast<T*>(node))
        out.push_back(t);
    for (engine::Node* child : node->getChildren())
        FindOfKind(child, out);
}

engine::Node* FindNamed(engine::Node* node, const std::string& name)
{
    if (!node)
        return nullptr;
    if (node->getName() == name && node->isVisibleInTree())
        return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = FindNamed(child, name))
            return found;
    return nullptr;
}

engine::Node* FindTagged(engine::Node* node, int tag)
{
    if (!node)
        return nullptr;
    if (node->getTag() == tag && node->isVisibleInTree())
        return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = FindTagged(child, tag))
            return found;
    return nullptr;
}

engine::Scene* Running() { return engine::Director::getInstance()->getRunningScene(); }

QVTemplate::storage::CUserPtr User()
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    Poco::AutoPtr<QVTemplate::manager::CAccountManager> accounts =
        core.isNull() ? Poco::AutoPtr<QVTemplate::manager::CAccountManager>() : core->GetAccountManager();
    return accounts.isNull() ? QVTemplate::storage::CUserPtr() : accounts->GetCurrentUser();
}

long long UserPid()
{
    QVTemplate::storage::CUserPtr user = User();
    return user.isNull() ? 0 : user->GetPid();
}

long long UserChips()
{
    QVTemplate::storage::CUserPtr user = User();
    return user.isNull() ? -1 : user->GetChip();
}

// The touchable button of the lobby's cell of that room, null while the list does not show it;
// shown gets the rooms the list shows.
engine::Node* RoomButton(long long roomId, std::string* shown = nullptr)
{
    // The play-with-friends popup lists the rooms again over the list: its cells when it is up.
    std::vector<QVTemplate::ui::CRoomCellLayerAbstract*> cells;
    engine::Node* top = DemoPlayer::TopPopup();
    FindOfKind(top ? top : Running(), cells);
    for (QVTemplate::ui::CRoomCellLayerAbstract* cell : cells)
    {
        QVTemplate::storage::CGameRoomPtr room = cell->GetGameRoom();
        const auto* bj = dynamic_cast<const blackjack::storage::CBJRoom*>(room.get());
        const auto* tp = dynamic_cast<const QVTemplate::storage::CTpRoom*>(room.get());
        const long long id = bj ? bj->GetRoomId() : tp ? tp->GetRid() : 0;
        if (!cell->isVisibleInTree())
            continue;
        if (shown)
            *shown += (shown->empty() ? "" : ", ") + std::to_string(id);
        if (id == roomId)
            if (engine::Node* button = FindNamed(cell, "RoomButton"))
                return button;
    }
    return nullptr;
}

// The seats at the table with a player in them other than the user.
std::vector<blackjack::ui::CBJPlayerLayer*> OtherSeats()
{
    std::vector<blackjack::ui::CBJPlayerLayer*> seats, others;
    FindOfKind(Running(), seats);
    const long long me = UserPid();
    for (blackjack::ui::CBJPlayerLayer* seat : seats)
        if (!seat->GetPlayer().isNull() && seat->GetPlayer()->GetPlayerId() > 0 &&
            seat->GetPlayer()->GetPlayerId() != me && seat->isVisibleInTree())
            others.push_back(seat);
    return others;
}

// The hand at the table now and its stage, as the table's own state holds them (0 and -1 away
// from a table).
long long TableGame(int& stage)
{
    stage = -1;
    auto* scene = dynamic_cast<blackjack::ui::CBJInGameScene*>(Running());
    Poco::AutoPtr<blackjack::controller::CBJBlackJackController> logic =
        scene ? scene->GetBlackJackController() : Poco::AutoPtr<blackjack::controller::CBJBlackJackController>();
    blackjack::storage::CBJGameInfoPtr game = logic.isNull() ? blackjack::storage::CBJGameInfoPtr() : logic->GetGameInfo();
    if (game.isNull())
        return 0;
    stage = static_cast<int>(game->GetGameStage());
    return game->GetGameId();
}

std::string Substituted(std::string text)
{
    for (const auto& v : g_values)
    {
        const std::string key = "{" + v.first + "}";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + v.second.size()))
            text.replace(at, key.size(), v.second);
    }
    return text;
}

// Whether a label of the profile bar shows the number: in full with comma groups ("1,250"), or
// abbreviated to three figures ("102K", "1.5M").
bool ShowsNumber(const std::string& text, long long value)
{
    std::string plain;
    for (char c : text)
        if (c != ',')
            plain += c;
    char* end = nullptr;
    const double number = std::strtod(plain.c_str(), &end);
    if (plain.empty() || end == plain.c_str())
        return false;
    const std::string suffix(end);
    const double unit = suffix == "K" ? 1e3 : suffix == "M" ? 1e6 : suffix == "B" ? 1e9 : suffix.empty() ? 1 : 0;
    if (unit == 0)
        return false;
    if (unit == 1)
        return static_cast<long long>(number) == value && number == static_cast<double>(value);
    // Abbreviated: within half of the last figure shown.
    const double figure = std::pow(10.0, std::floor(std::log10(std::max(std::abs(static_cast<double>(value)), 1.0))) - 2);
    return std::abs(number * unit - static_cast<double>(value)) <= figure / 2 + 1e-6 * number * unit;
}

// The user's chips and gold: as the app holds them, as the server's account holds them (-1 when
// the server cannot be read from here) and as the profile bar shows them ("" without a bar).
struct Account
{
    long long chips = -1, gold = -1;
    long long serverChips = -1, serverGold = -1;
    std::string shownChips, shownGold;
};

Account ReadAccount()
{
    Account a;
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    QVTemplate::storage::CUserPtr user =
        core.isNull() || core->GetAccountManager().isNull() ? nullptr : core->GetAccountManager()->GetCurrentUser();
    if (user.isNull())
        return a;
    a.chips = user->GetChip();
    a.gold = user->GetGold();
    // The server's account over its ledger route, in this process or apart: a few times a second
    // of real time, not every frame a wait checks.
    static long long askedPid = 0, serverChips = -1, serverGold = -1;
    static std::chrono::steady_clock::time_point asked;
    const long long pid = user->GetPid();
    const auto now = std::chrono::steady_clock::now();
    if (pid != askedPid || now - asked >= std::chrono::milliseconds(100))
    {
        askedPid = pid;
        asked = now;
        if (!AccountOverHttp(g_server.upstream, pid, serverChips, serverGold))
            serverChips = serverGold = -1;
    }
    a.serverChips = serverChips;
    a.serverGold = serverGold;
    if (auto* label = dynamic_cast<engine::Label*>(DemoPlayer::FindVisible("ChipLabel")))
        a.shownChips = label->getString();
    if (auto* label = dynamic_cast<engine::Label*>(DemoPlayer::FindVisible("GoldLabel")))
        a.shownGold = label->getString();
    return a;
}

Account g_noted;

} // namespace

void DemoScreens::SetServer(const Server& server) { g_server = server; }

int DemoScreens::Arity(const std::string& op)
{
    static const std::map<std::string, int> arity = {
        {"enter-table", 1}, {"tap-tag", 1},         {"type", 1},   {"tap-seat", 1},
        {"expect-no-popup", 1}, {"answer-alert", 1}, {"server", 1}, {"expect-seat", 1},
        {"wait-text", 1}, {"note", 1}, {"wait-changed", 1}, {"tap-text", 1}, {"wait-popup", 1},
        {"wait-opened", 1}, {"note-account", 0}, {"wait-account", 2}, {"wait-called", 2}, {"device", 2},
        {"ledger", 0}, {"tap-button", 1}, {"close-popups-until", 0}, {"wait-hand-over", 0}, {"swipe", 2}, {"preselect", 1}, {"expect-table-mode", 1}};
    auto it = arity.find(op);
    return it == arity.end() ? -1 : it->second;
}

bool DemoScreens::Run(DemoPlayer& p, const std::string& op, const std::vector<std::string>& args,
                      const std::string& rest)
{
    const double bound = p.m_options.waitBound;
    const std::string a = args.empty() ? std::string() : args[0];
    // A touch nothing takes fails the step.
    auto touch = [&p](engine::Node* node, const std::string& what) {
        p.Say("touch: " + what);
        const bool taken = p.Touch(node, what);
        p.Frame();
        return taken;
    };
    // Waits until the node can be touched: on the top popup when one is up, no overlay over it.
    auto touchable = [&](const std::function<engine::Node*()>& find) -> engine::Node* {
        engine::Node* node = nullptr;
        p.RunUntil(
            [&] {
                node = nullptr;
                if (DemoPlayer::LoadingOverlayUp())
                    return false;
                engine::Node* found = find();
                engine::Node* top = DemoPlayer::TopPopup();
                if (!found || DemoPlayer::Masked(found))
                    return false;
                for (engine::Node* n = found; top && n; n = n->getParent())
                    if (n == top)
                        top = nullptr;
                if (top)
                    return false;
                node = found;
                return true;
            },
            bound);
        return node;
    };

    if (op == "enter-table")
    {
        // As a user does: the room list opened from the lobby's first game mode, the room's cell touched.
        if (!dynamic_cast<QVTemplate::ui::CMainMenuSceneAbstract*>(Running()))
        {
            p.Say("enter-table: only the lobby's room list enters a table");
            return false;
        }
        const long long room = std::stoll(a);
        p.Say("enter: a table of room " + a + " through the room list");
        if (!RoomButton(room))
        {
            engine::Node* mode = touchable([] { return DemoPlayer::FindVisible("GameMode1Btn"); });
            if (!mode)
                return false;
            if (!touch(mode, "GameMode1Btn"))
                return false;
        }
        // The cells take their touches a frame after they are made.
        if (!p.RunUntil([&] { return RoomButton(room) != nullptr; }, bound))
        {
            std::string shown;
            RoomButton(room, &shown);
            p.Say("enter-table: room " + a + " is not in the room list (it shows " +
                  (shown.empty() ? std::string("none") : "rooms " + shown) + ")");
            return false;
        }
        p.Frame();
        engine::Node* button = touchable([&] { return RoomButton(room); });
        if (!button)
            return false;
        return touch(button, "the cell of room " + a);
    }
    if (op == "tap-tag")
    {
        const int tag = std::stoi(a);
        engine::Node* node = touchable([&]() -> engine::Node* {
            engine::Node* top = DemoPlayer::TopPopup();
            return FindTagged(top ? top : Running(), tag);
        });
        if (!node)
            return false;
        return touch(node, "tag " + a + (node->getName().empty() ? std::string() : " (" + node->getName() + ")"));
    }
    if (op == "type")
    {
        // "tag:N": a box made in code has a tag and no layout name; "*": the top popup's one box.
        engine::Node* node = touchable([&]() -> engine::Node* {
            engine::Node* top = DemoPlayer::TopPopup();
            if (a == "*")
            {
                std::vector<engine::EditBox*> boxes;
                FindOfKind(top, boxes);
                return boxes.size() == 1 && boxes[0]->isVisibleInTree() ? boxes[0] : nullptr;
            }
            if (a.compare(0, 4, "tag:") != 0 || a.size() < 5)
                return DemoPlayer::FindTouchable(a);
            return FindTagged(top ? top : Running(), std::stoi(a.substr(4)));
        });
        auto* box = dynamic_cast<engine::EditBox*>(node);
        if (!box)
        {
            p.Say(a + " is not an edit box the user can touch");
            return false;
        }
        if (!touch(box, a == "*" ? std::string("the popup's edit box") : a))
            return false;
        const std::string text = Substituted(rest);
        // A passcode never goes to the transcript.
        p.Say(box->getInputFlag() == QVTemplate::ui::CChangeUserPopupAbstract::kInputFlagPassword
                  ? "type: " + std::to_string(text.size()) + " characters into " + a + " (a passcode)"
                  : "type: \"" + text + "\" into " + a);
        // What the box held is deleted first, as a user types a new code over an old one.
        box->setText("");
        box->typeText(text);
        p.Frame();
        box->pressReturn();
        p.Frame();
        return true;
    }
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
    if (op == "wait-text")
    {
        // Any label of that name that shows will do: a list's rows share their names. A line's end
        // is not part of what it reads (a chat line ends with one). On the top popup when one is
        // up: the screen under it may bind the same name (a seat's PlayerNameLabel).
        auto reads = [&] {
            std::vector<engine::Label*> labels;
            engine::Node* top = DemoPlayer::TopPopup();
            FindOfKind(top ? top : Running(), labels);
            for (engine::Label* label : labels)
            {
                std::string text = label->getString();
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.pop_back();
                if (label->getName() == a && DemoPlayer::Shown(label) && text == rest)
                    return true;
            }
            return false;
        };
        const bool shown = p.RunUntil(reads, bound);
        p.Say(a + (shown ? " reads \"" + rest + "\"" : " never read \"" + rest + "\""));
        return shown;
    }
    if (op == "tap-text")
    {
        // A row of a list is told by what it reads: its labels share their names with the others'.
        engine::Node* label = touchable([&]() -> engine::Node* {
            engine::Node* top = DemoPlayer::TopPopup();
            std::vector<engine::Label*> labels;
            FindOfKind(top ? top : Running(), labels);
            for (engine::Label* l : labels)
                if (l->getName() == a && l->getString() == rest && DemoPlayer::Shown(l))
                    return l;
            return nullptr;
        });
        if (!label)
        {
            p.Say("tap-text: no label " + a + " the user can touch reads \"" + rest + "\"");
            return false;
        }
        return touch(label, a + " \"" + rest + "\"");
    }
    if (op == "swipe")
    {
        // A finger put down on the node, drawn 300 points that way in ten moves and lifted.
        static const std::map<std::string, engine::Point> ways = {
            {"left", engine::Point(-1, 0)}, {"right", engine::Point(1, 0)}, {"up", engine::Point(0, 1)}, {"down", engine::Point(0, -1)}};
        if (!ways.count(args[1]))
        {
            p.Say("swipe: left, right, up or down, not '" + args[1] + "'");
            return false;
        }
        engine::Node* node = touchable([&] { return DemoPlayer::FindTouchable(a); });
        if (!node)
            return false;
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        const engine::Point from = node->getWorldCenter();
        const engine::Point way = ways.at(args[1]);
        p.Say("swipe: " + args[1] + " from " + a);
        if (!touches->touchBegan(from))
        {
            p.Say("swipe: nothing took the touch on " + a);
            return false;
        }
        for (int step = 1; step <= 10; ++step)
        {
            touches->touchMoved(engine::Point(from.x + way.x * 30 * step, from.y + way.y * 30 * step));
            p.Frame();
        }
        touches->touchEnded(engine::Point(from.x + way.x * 300, from.y + way.y * 300));
        p.Frame();
        return true;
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
        if (!p.RunUntil(
                [&] {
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
        if (!g_server.upstream.empty())
        {
            const SwitchReply go = SwitchOverHttp(g_server.upstream, "bots-go", UserPid(), {});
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
        // Its answer may pass the tap a moment after the table has moved on.
        if (over && !turnPanel && !answered())
            p.RunUntil(answered, bound / 3, "the server's answer to the app's " + a);
        const bool carried = over && !turnPanel && sent && (a != "stand" || cards == 2);
        p.Say(carried     ? "pre-select: " + a + " carried out when the user's turn came"
              : turnPanel ? "preselect: the turn panel came instead"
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
            [&] { return SeatOverHttp(g_server.upstream, UserPid(), table, mode) && table > 0; }, bound,
            "the server to seat the user");
        p.Say(seated ? "server: seats you at table " + std::to_string(table) + ", mode " + std::to_string(mode)
                     : std::string("expect-table-mode: the server seats you at no table"));
        return seated && std::to_string(mode) == a;
    }
    if (op == "wait-popup")
    {
        const bool up = p.RunUntil(
            [&] { return DemoPlayer::TopPopup() && engine::SceneDump::className(DemoPlayer::TopPopup()) == a; }, bound,
            "the popup " + a);
        p.Say(up ? "popup up: " + a : "wait-popup: " + a + " did not come");
        return up;
    }
    if (op == "wait-opened" || op == "wait-called")
    {
        // Counted across the run: each wait takes the calls made since the one before.
        static std::map<std::string, int> seen;
        static const std::map<std::string, std::string> standIns = {
            {"device", "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java"},
            {"facebook", "org/qvframework/qvfacebook/QVFBCpp2Java"}};
        const std::string side = op == "wait-opened" ? "device" : a;
        const std::string method = op == "wait-opened" ? "OpenUrl" : args[1];
        if (!standIns.count(side) || !g_server.standInCalls)
        {
            p.Say(op + ": " + (standIns.count(side) ? "no device bridge to ask" : "no stand-in '" + side + "'"));
            return false;
        }
        const std::string key = side + "." + method;
        int count = 0;
        std::vector<std::string> last;
        const bool called = p.RunUntil(
            [&] {
                return g_server.standInCalls(standIns.at(side), method, count, last) && count > seen[key] &&
                       (op == "wait-called" || (!last.empty() && last[0] == a));
            },
            bound, op == "wait-opened" ? "the device to open " + a : "the " + side + "'s " + method);
        if (op == "wait-opened")
            p.Say(called ? "device: opens " + a
                         : "wait-opened: the device was asked to open " +
                               (count > seen[key] && !last.empty() ? last[0] : std::string("nothing")));
        else
            p.Say(called ? side + ": " + method + " called" : "wait-called: " + side + " took no " + method);
        seen[key] = count;
        return called;
    }
    if (op == "note-account")
    {
        g_noted = ReadAccount();
        p.Say("account: " + std::to_string(g_noted.chips) + " chips, " + std::to_string(g_noted.gold) + " gold" +
              (g_noted.serverChips >= 0 ? "; the server " + std::to_string(g_noted.serverChips) + " chips" : "") +
              (g_noted.serverGold >= 0 ? ", " + std::to_string(g_noted.serverGold) + " gold" : ""));
        return g_noted.chips >= 0;
    }
    if (op == "wait-account")
    {
        // chips|gold +N / -N: the app's record, the server's account and the profile bar all moved
        // by exactly that since note-account (the server and the bar where they can be read).
        const bool gold = a == "gold";
        if ((a != "chips" && !gold) || args[1].size() < 2 || (args[1][0] != '+' && args[1][0] != '-') ||
            args[1].find_first_not_of("0123456789", 1) != std::string::npos)
        {
            p.Say("wait-account: takes chips or gold and +N or -N, not '" + a + " " + args[1] + "'");
            return false;
        }
        const long long change = std::stoll(args[1]);
        const long long app = (gold ? g_noted.gold : g_noted.chips) + change;
        const long long server = gold ? g_noted.serverGold : g_noted.serverChips;
        Account now;
        auto agree = [&] {
            now = ReadAccount();
            const long long serverNow = gold ? now.serverGold : now.serverChips;
            const std::string& shown = gold ? now.shownGold : now.shownChips;
            return (gold ? now.gold : now.chips) == app && (server < 0 || serverNow == server + change) &&
                   (shown.empty() || ShowsNumber(shown, app));
        };
        const bool held = p.RunUntil(agree, bound, a + " " + args[1] + " on the account");
        const long long serverNow = gold ? now.serverGold : now.serverChips;
        const std::string& shown = gold ? now.shownGold : now.shownChips;
        p.Say(std::string(held ? "check: " : "wait-account: ") + a + " " + args[1] + ": the app " +
              std::to_string(gold ? now.gold : now.chips) + " (expected " + std::to_string(app) + ")" +
              (server >= 0 ? ", the server " + std::to_string(serverNow) + " (expected " + std::to_string(server + change) + ")"
                           : std::string()) +
              (shown.empty() ? std::string() : ", the profile bar shows " + shown) + (held ? ": agree" : ""));
        return held;
    }
    if (op == "note" || op == "wait-changed")
    {
        // What a label read before an action, and the action's answer: it reads something else.
        std::map<std::string, std::string>& noted = p.m_noted;
        auto text = [&]() -> std::string {
            // On the top popup when one is up: the screen under it may bind the same name.
            auto* label = dynamic_cast<engine::Label*>(DemoPlayer::FindTouchable(a));
            return label ? label->getString() : std::string();
        };
        if (op == "note")
        {
            noted[a] = text();
            p.Say(a + " reads \"" + noted[a] + "\"");
            return !noted[a].empty();
        }
        const bool changed = p.RunUntil([&] { return !text().empty() && text() != noted[a]; }, bound);
        p.Say(a + (changed ? " now reads \"" + text() + "\"" : " still reads \"" + noted[a] + "\""));
        return changed;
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
    if (op == "expect-no-popup")
    {
        // Nothing may come for that long of the app's clock: no popup up or waiting in its queue.
        const double seconds = std::stod(a);
        const double from = p.m_engineSeconds;
        const std::string scene = DemoPlayer::SceneName();
        bool came = false;
        p.RunUntil(
            [&] {
                came = DemoPlayer::TopPopup() != nullptr ||
                       QVTemplate::controller::CPopupQueueController::GetInstance()->GetQueue().GetQueueCountWithStatus(
                           QVTemplate::storage::ePOPUPQUEUE_WAITING) > 0 ||
                       DemoPlayer::SceneName() != scene;
                return came || p.m_engineSeconds - from >= seconds;
            },
            bound + seconds);
        if (came)
            p.Say("expect-no-popup: " + (DemoPlayer::TopPopup() ? engine::SceneDump::className(DemoPlayer::TopPopup())
                                                                 : std::string("the scene or the queue")) +
                  " came");
        else
            p.Say("nothing came: still " + scene);
        return !came && p.m_engineSeconds - from >= seconds;
    }
    if (op == "answer-alert")
    {
        if (!g_server.answerAlert)
        {
            p.Say("answer-alert: no device bridge to press it");
            return false;
        }
        const int button = std::stoi(a);
        // The alert opens when its popup's turn comes; until then there is nothing to press.
        const bool answered = p.RunUntil([&] { return g_server.answerAlert(button); }, bound);
        p.Say(answered ? "alert: button " + a + " pressed" : std::string("alert: none opened"));
        for (int i = 0; answered && i < 10; ++i)
            p.Frame();
        return answered;
    }
    if (op == "device")
    {
        if (a != "facebook-session" || (args[1] != "closed" && args[1] != "open"))
        {
            p.Say("device: no state '" + a + " " + args[1] + "'");
            return false;
        }
        if (!g_server.answerStandIn)
        {
            p.Say("device: no bridge to the device's stand-ins");
            return false;
        }
        // Closed: the session state 0 (none opened) and no token; open: the stand-in's own session.
        const char* const facebook = "org/qvframework/qvfacebook/QVFBCpp2Java";
        const bool closed = args[1] == "closed";
        const bool ok = g_server.answerStandIn(facebook, "getActiveSessionState", closed, "0") &&
                        g_server.answerStandIn(facebook, "getAccessToken", closed, "");
        p.Say(ok ? std::string("device: Facebook ") + (closed ? "has no session" : "keeps its session")
                 : std::string("device: the Facebook stand-in did not take it"));
        return ok;
    }
    if (op == "server")
    {
        if (g_server.upstream.empty())
        {
            p.Say("server: no server address to send the switch to");
            return false;
        }
        std::istringstream words(rest);
        std::vector<std::string> switchArgs;
        for (std::string w; words >> w;)
            switchArgs.push_back(w);
        const std::string arg = switchArgs.empty() ? std::string() : switchArgs[0];
        const long long me = UserPid();
        // What the switch sets up, as the transcript tells it (never a passcode).
        std::string said;
        if (a == "deal")
            said = "the next hand at the table is dealt as " + arg;
        else if (a == "friend-request")
            said = arg + " asks to be your friend";
        else if (a == "exp-to-level")
            said = "your experience one hand short of level " + arg;
        else if (a == "tickets")
            said = "your account holds " + arg + " tickets";
        else if (a == "chips")
            said = "your account holds " + arg + " chips";
        else if (a == "seat")
            said = "Alice sits down at a table of room " + arg;
        else if (a == "invite")
            said = "Alice sits at a table of room " + arg + " and invites you";
        else if (a == "fault")
            said = "fault " + arg;
        else if (a == "table-socket")
            said = arg == "down" ? "the table socket closed and refused" : "the table socket taken again";
        else if (a == "faults-off")
            said = "no faults planned";
        else if (a == "bots-hold")
            said = "the table's bots hold their next move until let go";
        else if (a == "bots-go")
            said = "the table's bots make the move they hold";
        else if (a == "cross-sell")
            said = arg == "popup" ? "the cross-sell service offers the lobby's popup a campaign, and answers late"
                   : arg == "off" ? "the cross-sell service offers the lobby's popup nothing again"
                                  : "the cross-sell service answers";
        const SwitchReply reply = SwitchOverHttp(g_server.upstream, a, me, switchArgs);
        if (!reply.ok)
        {
            p.Say("server: " + a + (rest.empty() ? std::string() : " " + (a == "account" ? arg : rest)) +
                  " did not take: " + reply.error);
            return false;
        }
        if (a == "deal")
        {
            if (reply.own.size() != 2 || reply.up <= 0)
            {
                p.Say("server: deal " + arg + " took, but the server did not say the cards it planned");
                return false;
            }
            p.PlanDeal(arg, reply.own, reply.up);
        }
        if (a == "account")
        {
            g_values[arg] = reply.value;
            said = "account " + arg + " with friend code " + reply.value;
        }
        p.Say("server: " + (said.empty() ? a : said));
        if (a == "invite")
        {
            // The invitation reaches the device as the push service would hand it over.
            if (!g_server.push || !g_server.push(reply.push))
            {
                p.Say("server: the push did not reach the device");
                return false;
            }
        }
        return true;
    }
    if (op == "ledger")
    {
        // Nothing lost: once nothing is on its way, the chips the app holds for the signed-in user
        // are the server's own count; "ledger unchanged" also wants the account and the chips the
        // last ledger step found.
        static long long lastPid = 0, lastChips = -1;
        const bool unchanged = rest == "unchanged";
        if (!rest.empty() && !unchanged)
        {
            p.Say("ledger: '" + rest + "' is not 'unchanged'");
            return false;
        }
        long long server = -1, app = -1, pid = 0;
        auto lastAsked = std::chrono::steady_clock::time_point();
        const bool agree = p.RunUntil(
            [&] {
                pid = UserPid();
                app = UserChips();
                if (pid <= 0 || !p.OnItsWay().empty())
                    return false;
                // The ledger is asked over HTTP: a few times a second, not every frame.
                const auto now = std::chrono::steady_clock::now();
                if (now - lastAsked < std::chrono::milliseconds(200))
                    return false;
                lastAsked = now;
                server = LedgerOverHttp(g_server.upstream, pid);
                return server >= 0 && server == app;
            },
            bound, "the app's chips to agree with the server's ledger");
        p.Say("ledger: account " + std::to_string(pid) + ": the app holds " + std::to_string(app) +
              " chips, the server's ledger " + std::to_string(server));
        if (!agree)
            return false;
        if (unchanged && (pid != lastPid || app != lastChips))
        {
            p.Say("ledger: it was account " + std::to_string(lastPid) + " with " + std::to_string(lastChips) + " chips");
            return false;
        }
        lastPid = pid;
        lastChips = app;
        return true;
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
    if (op == "close-popups-until")
    {
        // The popup the road leads to may wait in the queue behind the screen's own (the lobby's
        // entry popups): those are closed as they come, as close-popups does, until it is on top.
        auto title = [](engine::Node* popup) -> std::string {
            std::vector<engine::Node*> titles;
            DemoPlayer::FindAll(popup, "TitleLabel", titles);
            auto* label = titles.empty() ? nullptr : dynamic_cast<engine::Label*>(titles[0]);
            return label && label->isVisibleInTree() ? label->getString() : std::string();
        };
        for (int closed = 0; closed < 20; ++closed)
        {
            if (!p.RunUntil([] { return DemoPlayer::TopPopup() != nullptr; }, bound, "a popup \"" + rest + "\""))
                return false;
            engine::Node* popup = DemoPlayer::TopPopup();
            if (title(popup) == rest)
            {
                p.Say("popup up: \"" + rest + "\"");
                return true;
            }
            for (int i = 0; i < 40; ++i)
                p.Frame();
            popup = DemoPlayer::TopPopup();
            if (!popup || title(popup) == rest)
                continue;
            engine::Node* close = nullptr;
            for (const char* name : {"CloseButton", "CloseBtn", "OkBtn"})
            {
                std::vector<engine::Node*> found;
                DemoPlayer::FindAll(popup, name, found);
                for (engine::Node* n : found)
                    if (!close && n->isVisibleInTree())
                        close = n;
            }
            if (!close)
            {
                p.Say("close-popups-until: " + engine::SceneDump::className(popup) + " came first, without a close control");
                return false;
            }
            p.Say("touch: " + close->getName() + " (" + engine::SceneDump::className(popup) + " came first)");
            engine::Director::getInstance()->getTouchDispatcher()->tapNode(close);
            p.Frame();
        }
        p.Say("close-popups-until: \"" + rest + "\" never came on top");
        return false;
    }
    if (op == "tap-button")
    {
        // A popup's button by what it reads: the button the user is offered, and his touch on it.
        auto reads = [&](engine::Node* node) {
            std::vector<engine::Label*> labels;
            FindOfKind(node, labels);
            for (engine::Label* label : labels)
                if (label->getString() == rest)
                    return true;
            return false;
        };
        engine::Node* node = touchable([&]() -> engine::Node* {
            engine::Node* found = DemoPlayer::FindTouchable(a);
            return found && reads(found) ? found : nullptr;
        });
        if (!node)
        {
            engine::Node* found = DemoPlayer::FindTouchable(a);
            std::vector<engine::Label*> labels;
            FindOfKind(found, labels);
            p.Say("tap-button: " + a + (found ? " reads \"" + (labels.empty() ? std::string() : labels[0]->getString()) + "\""
                                             : std::string(" is not on the screen the user can touch")) +
                  ", not \"" + rest + "\"");
            return false;
        }
        p.Say("touch: " + a + " \"" + rest + "\"");
        if (!engine::Director::getInstance()->getTouchDispatcher()->tapNode(node))
        {
            p.Say("touch: " + a + " taken by nothing");
            return false;
        }
        p.Frame();
        return true;
    }
    return false;
}

} // namespace demo
