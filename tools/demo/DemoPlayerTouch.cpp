// The player's touches: a bound node touched the way a user touches it, and the popups that
// come closed through their own controls.
#include "demo/DemoPlayer.h"
#include "demo/DemoPlayerWorld.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "QVTemplate/ui/CXSLoadingAbstract.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/base/clip/CClipNode.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "demo/DemoPlayerScreens.h"
#include "demo/DemoTap.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/debug/SceneDump.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Scene.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/Control.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <ostream>
#include <sstream>
#include <thread>

namespace demo {

std::string DemoPlayer::LayoutOf(const engine::Node* node)
{
    // The screens read their files at "ccb/...", relative to the assets' root.
    const std::string file = node ? node->getLayoutFile() : std::string();
    return file.compare(0, 4, "ccb/") == 0 ? file.substr(4) : file;
}

std::string DemoPlayer::TouchLine(const engine::Node* node, const std::string& what)
{
    std::string line = "touch: ";
    if (!node)
        return line + what;
    const std::string file = LayoutOf(node);
    if (!file.empty())
        line += (node->getName().empty() ? engine::SceneDump::className(node) : node->getName()) + " (tag " +
                std::to_string(node->getTag()) + ") in " + file;
    else
    {
        // Made in code (a list's cell, a button a screen adds): its class, and the file of the
        // nearest node around it that came from one.
        line += engine::SceneDump::className(node) + (node->getName().empty() ? "" : " " + node->getName()) + " (tag " +
                std::to_string(node->getTag()) + ", made in code)";
        const engine::Node* from = nullptr;
        const engine::Node* outermost = node;
        for (const engine::Node* up = node->getParent(); up && !from; up = up->getParent())
        {
            if (!LayoutOf(up).empty())
                from = up;
            if (up->getParent())
                outermost = up;
        }
        if (from)
            line += " in " + (from->getName().empty() ? engine::SceneDump::className(from) : from->getName()) + " of " +
                    LayoutOf(from);
        else if (outermost != node)
            line += " on " + engine::SceneDump::className(outermost);
    }
    if (!what.empty() && what != node->getName())
        line += ", " + what;
    return line;
}

bool DemoPlayer::Tap(const std::string& a)
{
    // The scene's loading overlay takes every touch until the reply it waits for has come, and
    // a popup every touch outside it until it goes (a table's gift suggestion closes with
    // its hand).
    bool held = false;
    const bool touchable = RunUntil(
        [&] {
            if (LoadingOverlayUp())
                return false;
            if (engine::Node* target = FindTouchable(a))
                return !Masked(target);
            if (!held && FindVisible(a))
            {
                held = true;
                Say("touch: " + a + " waits for " + engine::SceneDump::className(TopPopup()) + " to close");
            }
            return false;
        },
        m_options.waitBound, a + " to take a touch");
    if (!touchable)
        return false;
    engine::Node* node = FindTouchable(a);
    Say(TouchLine(node));
    const bool taken = Touch(node, a);
    Frame();
    return taken;
}

std::vector<std::string> DemoPlayer::ExpectedPopups(const std::string& rest)
{
    std::string list = rest.compare(0, 6, "if-any") == 0 ? rest.substr(6) : rest;
    std::vector<std::string> out;
    std::istringstream each(list);
    for (std::string e; std::getline(each, e, '|');)
    {
        e.erase(0, e.find_first_not_of(" \t"));
        e.erase(e.find_last_not_of(" \t") + 1);
        if (!e.empty())
            out.push_back(e);
    }
    return out;
}

std::string DemoPlayer::PopupLayout(const engine::Node* popup)
{
    // Nearest first: the popup's own file, not a button's or a cell's inside it.
    std::deque<const engine::Node*> todo = {popup};
    while (!todo.empty())
    {
        const engine::Node* n = todo.front();
        todo.pop_front();
        if (!n)
            continue;
        if (!LayoutOf(n).empty())
            return LayoutOf(n);
        for (const engine::Node* child : n->getChildren())
            todo.push_back(child);
    }
    return std::string();
}

std::string DemoPlayer::PopupTitle(const engine::Node* popup)
{
    std::vector<engine::Node*> titles;
    FindAll(const_cast<engine::Node*>(popup), "TitleLabel", titles);
    auto* label = titles.empty() ? nullptr : dynamic_cast<engine::Label*>(titles[0]);
    return label ? label->getString() : std::string();
}

bool DemoPlayer::ClosePopups(const Step& s)
{
    // Until no popup has come for the given seconds: the top one is closed through its close
    // or OK control, once it has scaled in and taken its touches. A popup is expected unless
    // the step says "if-any" (the lobby's entry popups come as the account's state has them).
    const double quiet = std::stod(s.args[0]);
    const bool optional = s.rest.compare(0, 6, "if-any") == 0;
    const std::vector<std::string> expected = ExpectedPopups(s.rest);
    for (int closed = 0; closed < 100; ++closed)
    {
        bool came = false;
        // A device alert the step expects (the rating prompt's) is answered as it opens.
        std::function<bool()> answerAlert;
        if (std::find(expected.begin(), expected.end(), "device-alert") != expected.end() && world::server.answerAlert)
            answerAlert = [&] {
                if (!world::server.answerAlert(2))
                    return false;
                Say("close-popups: answers the device's alert with its button 2");
                ++closed;
                return true;
            };
        if (!WaitQuiet(quiet, came, answerAlert))
            return false;
        if (!came)
        {
            if (closed == 0 && !optional)
                Say("close-popups: no popup came to be closed");
            return closed > 0 || optional;
        }
        for (int i = 0; i < 40; ++i)
            Frame();
        engine::Node* popup = TopPopup();
        if (!popup)
            continue;
        engine::Node* close = nullptr;
        for (const char* name : {"CloseButton", "CloseBtn", "OkBtn"})
        {
            std::vector<engine::Node*> found;
            FindAll(popup, name, found);
            for (engine::Node* n : found)
                if (!close && n->isVisibleInTree())
                    close = n;
        }
        // Only the popups the step names: another is a road the script did not expect.
        const std::string layout = PopupLayout(popup), title = PopupTitle(popup);
        const std::string told = engine::SceneDump::className(popup) + " (" + (layout.empty() ? "made in code" : layout) +
                                 (title.empty() ? std::string() : ", \"" + title + "\"") + ")";
        if (std::find_if(expected.begin(), expected.end(), [&](const std::string& e) {
                return e == layout || (!title.empty() && e == title);
            }) == expected.end())
        {
            std::string named;
            for (const std::string& e : expected)
                named += (named.empty() ? "" : ", ") + e;
            Say("close-popups: " + told + " came, " +
                (named == "none" ? std::string("where the step expects none") : "not one of " + named));
            return false;
        }
        if (!close)
        {
            Say("popup without a close control: " + told);
            return false;
        }
        Say("close-popups: closes " + told);
        Say(TouchLine(close));
        if (!Touch(close, close->getName()))
            return false;
        Frame();
    }
    return false;
}

bool DemoPlayer::Touch(engine::Node* node, const std::string& what)
{
    // Taken by the node when it claimed the touch itself (a control, a hit zone, an edit box),
    // when its menu did and it has a handler to run (an item), or when a control or a list around
    // it did (a list hands a tap on to its row). A popup around it swallows every touch nothing
    // else took, and the lobby's pages watch every touch for a swipe: neither is a taker. What
    // may take it is noted before the touch, by pointer only: a handler may free the node and
    // what is around it.
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    std::map<const engine::TouchDelegate*, std::string> names;
    for (engine::TouchDelegate* d : touches->delegatesInOrder())
    {
        auto* n = dynamic_cast<engine::Node*>(d);
        names[d] = n ? (n->getName().empty() ? engine::SceneDump::className(n) : n->getName()) : std::string("a handler");
    }
    std::set<const engine::TouchDelegate*> takers;
    if (auto* self = dynamic_cast<engine::TouchDelegate*>(node))
        takers.insert(self);
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    const bool handler = !item || item->hasCallback();
    const bool enabled = !item || item->isEnabled();
    for (engine::Node* up = node->getParent(); up; up = up->getParent())
        if ((item && dynamic_cast<engine::Menu*>(up)) || dynamic_cast<engine::Control*>(up) ||
            dynamic_cast<engine::ScrollView*>(up))
            takers.insert(dynamic_cast<engine::TouchDelegate*>(up));
    touches->tapNode(node);
    const std::vector<const engine::TouchDelegate*> claimants = touches->lastClaimants();
    const bool taken = std::any_of(claimants.begin(), claimants.end(),
                                   [&](const engine::TouchDelegate* d) { return takers.count(d) > 0; });
    if (taken && handler)
        return true;
    if (taken)
    {
        Say("touch: " + what + " taken by its menu, but it has no handler: the touch did nothing");
        return false;
    }
    if (!enabled)
    {
        Say("touch: " + what + " is switched off (disabled): the touch did nothing");
        return false;
    }
    std::string by;
    for (const engine::TouchDelegate* d : claimants)
        by += (by.empty() ? "" : ", ") + (names.count(d) ? names.at(d) : std::string("a handler"));
    Say("touch: " + what + " taken by " + (by.empty() ? std::string("nothing") : by + ", not by " + what));
    return false;
}

} // namespace demo
