// The player's touches: a bound node touched the way a user touches it, and the popups that
// come closed through their own controls.
#include "demo/DemoPlayer.h"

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
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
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

bool DemoPlayer::ClosePopups(const Step& s)
{
    // Until no popup has come for the given seconds: the top one is closed through its close
    // or OK control, once it has scaled in and taken its touches. A popup is expected unless
    // the step says "if-any" (the lobby's entry popups come as the account's state has them).
    const double quiet = std::stod(s.args[0]);
    const bool optional = s.rest == "if-any";
    for (int closed = 0; closed < 100; ++closed)
    {
        bool came = false;
        if (!WaitQuiet(quiet, came))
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
        if (!close)
        {
            Say("popup without a close control: " + engine::SceneDump::className(popup));
            return false;
        }
        Say(TouchLine(close));
        if (!Touch(close, close->getName()))
            return false;
        Frame();
    }
    return false;
}

bool DemoPlayer::Touch(engine::Node* node, const std::string& what)
{
    // A touch nothing took did not reach the app. (Only the first taker is known: the lobby's
    // pages take every touch on them to swipe and hand a tap on, so a taker other than the node
    // is no sign the node missed it.)
    if (engine::Director::getInstance()->getTouchDispatcher()->tapNode(node))
        return true;
    Say("touch: " + what + " taken by nothing");
    return false;
}

} // namespace demo
