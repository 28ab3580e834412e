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
#include "demo/DemoPlayerWorld.h"
#include "demo/DemoTap.h"
#include "engine/base/Director.h"
#include "engine/debug/SceneDump.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemSprite.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

namespace demo {

using namespace world;

namespace {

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

} // namespace

void DemoScreens::SetServer(const Server& server) { world::server = server; }

DemoScreens::Runner DemoScreens::RunnerOf(const std::string& op, int* arity)
{
    // Each step's words and the runner of its kind.
    static const std::map<std::string, std::pair<int, Runner>> steps = {
        {"enter-table", {1, &RunScreen}}, {"tap-tag", {1, &RunScreen}}, {"type", {1, &RunScreen}},
        {"wait-text", {1, &RunScreen}}, {"tap-text", {1, &RunScreen}}, {"swipe", {2, &RunScreen}},
        {"wait-popup", {1, &RunScreen}}, {"note", {1, &RunScreen}}, {"wait-changed", {1, &RunScreen}},
        {"expect-no-popup", {1, &RunScreen}}, {"close-popups-until", {1, &RunScreen}}, {"tap-button", {1, &RunScreen}},
        {"tap-seat", {1, &RunTable}}, {"preselect", {1, &RunTable}}, {"expect-table-mode", {1, &RunTable}},
        {"expect-seat", {1, &RunTable}}, {"wait-hand-over", {0, &RunTable}},
        {"wait-opened", {1, &RunDevice}}, {"wait-called", {2, &RunDevice}}, {"note-account", {0, &RunDevice}},
        {"wait-account", {2, &RunDevice}}, {"answer-alert", {1, &RunDevice}}, {"device", {2, &RunDevice}},
        {"server", {1, &RunDevice}}, {"ledger", {0, &RunDevice}}};
    auto it = steps.find(op);
    if (arity)
        *arity = it == steps.end() ? -1 : it->second.first;
    return it == steps.end() ? nullptr : it->second.second;
}

int DemoScreens::Arity(const std::string& op)
{
    int arity = -1;
    RunnerOf(op, &arity);
    return arity;
}

bool DemoScreens::Run(DemoPlayer& p, const std::string& op, const std::vector<std::string>& args,
                      const std::string& rest)
{
    const Runner run = RunnerOf(op, nullptr);
    return run && run(p, op, args, rest);
}

bool DemoScreens::TouchNode(DemoPlayer& p, engine::Node* node, const std::string& what)
{
    // A touch nothing takes fails the step.
    p.Say(DemoPlayer::TouchLine(node, what));
    const bool taken = p.Touch(node, what);
    p.Frame();
    return taken;
}

engine::Node* DemoScreens::WaitTouchable(DemoPlayer& p, const std::function<engine::Node*()>& find)
{
    // Until the node can be touched: on the top popup when one is up, no overlay over it.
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
        p.m_options.waitBound);
    return node;
}

bool DemoScreens::RunScreen(DemoPlayer& p, const std::string& op, const std::vector<std::string>& args,
                      const std::string& rest)
{
    const double bound = p.m_options.waitBound;
    const std::string a = args.empty() ? std::string() : args[0];
    auto touch = [&p](engine::Node* node, const std::string& what) { return TouchNode(p, node, what); };
    auto touchable = [&p](const std::function<engine::Node*()>& find) { return WaitTouchable(p, find); };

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
    if (op == "wait-text")
    {
        const std::string want = Substituted(rest);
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
                if (label->getName() == a && DemoPlayer::Shown(label) && text == want)
                    return true;
            }
            return false;
        };
        const bool shown = p.RunUntil(reads, bound);
        p.Say(a + (shown ? " reads \"" + want + "\"" : " never read \"" + want + "\""));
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
    if (op == "wait-popup")
    {
        const bool up = p.RunUntil(
            [&] { return DemoPlayer::TopPopup() && engine::SceneDump::className(DemoPlayer::TopPopup()) == a; }, bound,
            "the popup " + a);
        p.Say(up ? "popup up: " + a : "wait-popup: " + a + " did not come");
        return up;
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
        // Until it reads what the step expects, which must not be what it read when noted.
        if (noted[a] == rest)
        {
            p.Say("wait-changed: " + a + " already read \"" + rest + "\" when noted");
            return false;
        }
        // {chips}: the chips the user holds, as the label abbreviates them (a bet slider at its end).
        auto reads = [&] { return rest == "{chips}" ? ShowsNumber(text(), UserChips()) : text() == rest; };
        const bool changed = p.RunUntil(reads, bound, a + " to read \"" + rest + "\"");
        p.Say(a + (changed ? " now reads \"" + text() + "\" (noted \"" + noted[a] + "\")"
                           : " reads \"" + text() + "\", not \"" + rest + "\" (noted \"" + noted[a] + "\")") +
              (rest == "{chips}" ? ", the user's " + std::to_string(UserChips()) + " chips" : std::string()));
        return changed;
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
    if (op == "close-popups-until")
    {
        // The popup the road leads to may wait in the queue behind the screen's own (the lobby's
        // entry popups): those the step names are closed as they come, as close-popups does, until
        // it is on top; any other is a road the script did not expect.
        const std::vector<std::string> before = DemoPlayer::ExpectedPopups(a);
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
            const std::string layout = DemoPlayer::PopupLayout(popup), shown = title(popup);
            if (std::find_if(before.begin(), before.end(), [&](const std::string& e) {
                    return e == layout || (!shown.empty() && e == shown);
                }) == before.end())
            {
                p.Say("close-popups-until: " + engine::SceneDump::className(popup) + " (" +
                      (layout.empty() ? "made in code" : layout) + (shown.empty() ? "" : ", \"" + shown + "\"") +
                      ") came before \"" + rest + "\", not one of " + a);
                return false;
            }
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
            p.Say(DemoPlayer::TouchLine(close) + ", " + engine::SceneDump::className(popup) + " came first");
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
        p.Say(DemoPlayer::TouchLine(node) + " \"" + rest + "\"");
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
