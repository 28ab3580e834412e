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

void DemoPlayer::FindAll(engine::Node* node, const std::string& name, std::vector<engine::Node*>& out)
{
    if (!node)
        return;
    if (node->getName() == name)
        out.push_back(node);
    for (engine::Node* child : node->getChildren())
        FindAll(child, name, out);
}

const char* DemoPlayer::DefaultScript()
{
    return "# The start-up road of a player without Facebook.\n"
           "wait-scene CLoadingSceneAbstract\n"
           "wait-either LoginContentLayer CMainMenuSceneAbstract\n"
           "stop-if-scene CMainMenuSceneAbstract\n"
           "expect-hidden LoadingContentLayer\n"
           "tap GuestBtn\n"
           "wait-visible MessageLabel\n"
           "tap CloseBtn\n"
           "wait-scene CMainMenuSceneAbstract\n"
           "# The lobby's entry popups, closed as they come.\n"
           "close-popups 3 if-any\n";
}

DemoPlayer::DemoPlayer(engine::Application& app, DemoTap* tap, std::ostream& out, const Options& options)
    : m_app(app), m_tap(tap), m_out(out), m_options(options), m_lastFrame(std::chrono::steady_clock::now())
{
}

bool DemoPlayer::Load(const std::string& text, std::string& error)
{
    static const std::map<std::string, size_t> arity = {
        {"wait-scene", 1}, {"wait-visible", 1}, {"wait-either", 2}, {"stop-if-scene", 1}, {"expect-text", 1},
        {"expect-hidden", 1}, {"tap", 1}, {"close-popups", 1}, {"background", 0}, {"foreground", 0},
        {"frames", 1}, {"dump", 0}, {"restart", 0}, {"unless-scene", 1}, {"end", 0},
        {"play-hand", 0}, {"play-hands", 0}, {"wait-bets", 0}, {"stretch", 1}, {"wait-reply", 1},
        {"expect-setting", 2}, {"expect-selected", 2}, {"wait-changed-by", 2}, {"wait-gift", 1}};
    m_steps.clear();
    m_stretches = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::string stretch;
    int stretchLine = 0;
    while (std::getline(in, line))
    {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        Step step;
        step.line = number;
        if (!(words >> step.op))
            continue;
        const int screenArity = DemoScreens::Arity(step.op);
        if (!arity.count(step.op) && screenArity < 0)
        {
            error = "line " + std::to_string(number) + ": unknown step '" + step.op + "'";
            return false;
        }
        const size_t words_ = arity.count(step.op) ? arity.at(step.op) : static_cast<size_t>(screenArity);
        std::string word;
        while (step.args.size() < words_ && words >> word)
            step.args.push_back(word);
        std::getline(words >> std::ws, step.rest);
        if (step.args.size() < words_ || (step.op == "expect-text" && step.rest.empty()))
        {
            error = "line " + std::to_string(number) + ": '" + step.op + "' needs more";
            return false;
        }
        if ((step.op == "frames" || step.op == "enter-table") && step.args[0].find_first_not_of("0123456789") != std::string::npos)
        {
            error = "line " + std::to_string(number) + ": '" + step.op + "' takes " +
                    (step.op == "frames" ? "a count" : "a room id");
            return false;
        }
        const std::string bad = StepProblem(step);
        if (!bad.empty())
        {
            error = "line " + std::to_string(number) + ": '" + step.op + "' " + bad;
            return false;
        }
        if (step.op == "stretch")
        {
            stretch = step.args[0];
            stretchLine = number;
            ++m_stretches;
        }
        step.where = stretch.empty() ? "line " + std::to_string(number)
                                     : stretch + " line " + std::to_string(number - stretchLine);
        m_steps.push_back(step);
    }
    return true;
}

std::string DemoPlayer::SceneName()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? engine::SceneDump::className(scene) : std::string();
}

engine::Node* DemoPlayer::TopPopup()
{
    engine::Node* top = nullptr;
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        for (engine::Node* child : running->getChildren())
            if (child->isVisible() && (engine::SceneDump::className(child).find("Popup") != std::string::npos ||
                                       dynamic_cast<QVTemplate::ui::CPopupLayer*>(child)))
                top = child;
    return top;
}

bool DemoPlayer::Shown(const engine::Node* node)
{
    if (!node || !node->isVisibleInTree())
        return false;
    // Where a finger would touch it: on the screen, and inside every clip around it (a page of
    // the lobby beside the one shown, a list's row scrolled out of its view).
    const engine::Point at = node->getWorldCenter();
    engine::Director* director = engine::Director::getInstance();
    const engine::Rect screen(director->getVisibleOrigin().x, director->getVisibleOrigin().y,
                              director->getVisibleSize().width, director->getVisibleSize().height);
    if (!screen.containsPoint(at))
        return false;
    for (const engine::Node* n = node->getParent(); n; n = n->getParent())
    {
        if (auto* clip = dynamic_cast<const engine::ClippingNode*>(n))
        {
            if (clip->isClippingEnabled() && !clip->getWorldClippingRect().containsPoint(at))
                return false;
        }
        else if (auto* view = dynamic_cast<const engine::ScrollView*>(n))
        {
            if (view->isClippingToBounds() && !view->getViewRect().containsPoint(at))
                return false;
        }
        else if (auto* strip = dynamic_cast<const QVTemplate::ui::CClipNode*>(n))
        {
            // As its scissor is set when it draws: its scaled region from its world origin.
            const engine::Point origin = strip->convertToWorldSpace(engine::Point(0.0f, 0.0f));
            const engine::Rect& region = strip->GetScaledRegion();
            const engine::Rect world(region.origin.x + origin.x, region.origin.y + origin.y, region.size.width,
                                     region.size.height);
            if (strip->GetClipsToBounds() && !world.containsPoint(at))
                return false;
        }
    }
    return true;
}

engine::Node* DemoPlayer::FindVisible(const std::string& names)
{
    std::vector<engine::Node*> found;
    std::istringstream alternatives(names);
    std::string name;
    while (std::getline(alternatives, name, '|'))
        FindAll(engine::Director::getInstance()->getRunningScene(), name, found);
    for (engine::Node* n : found)
        if (Shown(n))
            return n;
    return nullptr;
}

engine::Node* DemoPlayer::FindTouchable(const std::string& names)
{
    engine::Node* top = TopPopup();
    engine::Node* node = FindVisible(names);
    if (!top || !node)
        return top ? nullptr : node;
    std::vector<engine::Node*> found;
    std::istringstream alternatives(names);
    std::string name;
    while (std::getline(alternatives, name, '|'))
        FindAll(top, name, found);
    for (engine::Node* n : found)
        if (Shown(n))
            return n;
    return nullptr;
}

bool DemoPlayer::LoadingOverlayUp()
{
    // The plain overlay only: the one with a next button is there to be tapped.
    auto* scene = dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene());
    QVTemplate::ui::CLoadingLayer* overlay = scene ? scene->GetLoadingLayer() : nullptr;
    return overlay && overlay->isVisible() && !dynamic_cast<QVTemplate::ui::CXSLoadingAbstract*>(overlay);
}

bool DemoPlayer::Masked(const engine::Node* node)
{
    // The table masks its panels while a gift is being used (until its reply) or the user waits
    // to leave: a touch there is blocked on purpose, so the tap waits for the mask to go.
    engine::Node* mask = FindVisible("PanelMask");
    if (!mask || !mask->getParent())
        return false;
    return mask->boundingBox().containsPoint(mask->getParent()->convertToNodeSpace(node->getWorldCenter()));
}

namespace {

// The user's bet answered before the stream's frame that carries the hand's start time: the app
// reckons the start from the hand before, finds it passed and asks the server to deal, which
// refuses as too early; the frame then sets the start and the app asks again in time.
const char* const kStartAskedEarly =
    " (as usual: asked before the hand's start, reckoned from the hand before while the frame with this "
    "hand's start was on its way; asked again once it came)";

// Whether the in-process table's last refusal of a start was that one.
bool StartRefusedEarly(const std::function<std::vector<std::string>()>& serverTrace)
{
    if (!serverTrace)
        return false;
    const std::vector<std::string> trace = serverTrace();
    for (auto it = trace.rbegin(); it != trace.rend(); ++it)
        if (it->rfind("refuse start_game", 0) == 0)
            return it->find("(too early)") != std::string::npos;
    return false;
}

} // namespace

void DemoPlayer::Say(const std::string& line) { m_out << "  " << line << std::endl; }

void DemoPlayer::Frame()
{
    engine::Director* director = engine::Director::getInstance();
    const double interval = director->getAnimationInterval();
    if (m_options.fast)
    {
        // At most kFastest times real time: the app's own timers (a table's 60-second leave for a
        // user who has not bet) must not run out while the server is still answering in real time.
        // While an answer is on its way from the network the clock keeps real time, so that the
        // app's clock bounds a wait for the server as it would on a phone.
        const auto now = std::chrono::steady_clock::now();
        const double rate = NetworkBusy() || m_keepRealTime ? 1 : kFastest;
        if (rate != m_paceRate)
        {
            m_paceRate = rate;
            m_paceFrom = now;
            m_paceSeconds = 0;
        }
        const double ahead = m_paceSeconds - rate * std::chrono::duration<double>(now - m_paceFrom).count();
        if (ahead > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(ahead / rate));
        director->step(static_cast<float>(interval));
        m_paceSeconds += interval;
        m_engineSeconds += interval;
        // The network answers in real time: give its threads the processor.
        std::this_thread::yield();
    }
    else
    {
        const auto due = m_lastFrame + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(interval));
        std::this_thread::sleep_until(due);
        const auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - m_lastFrame).count();
        m_lastFrame = now;
        dt = std::min(std::max(dt, 0.0), 0.25);
        director->step(static_cast<float>(dt));
        m_engineSeconds += dt;
    }
    Observe();
}

void DemoPlayer::Observe()
{
    const std::string scene = SceneName();
    if (scene != m_scene)
    {
        m_scene = scene;
        m_popups.clear();
        Say("scene: " + (scene.empty() ? std::string("(none)") : scene));
    }
    std::map<const engine::Node*, std::string> popups;
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        for (engine::Node* child : running->getChildren())
        {
            const std::string name = engine::SceneDump::className(child);
            if ((name.find("Popup") != std::string::npos || dynamic_cast<QVTemplate::ui::CPopupLayer*>(child)) &&
                child->isVisible())
                popups[child] = name;
        }
    for (const auto& p : popups)
        if (!m_popups.count(p.first))
        {
            std::vector<engine::Node*> titles;
            FindAll(const_cast<engine::Node*>(p.first), "TitleLabel", titles);
            auto* t = titles.empty() ? nullptr : dynamic_cast<engine::Label*>(titles[0]);
            Say("popup shown: " + p.second + (t ? " \"" + t->getString() + "\"" : std::string()));
            if (t)
                ObserveRecovery(t->getString(), const_cast<engine::Node*>(p.first));
        }
    for (const auto& p : m_popups)
        if (!popups.count(p.first))
            Say("popup closed: " + p.second);
    m_popups.swap(popups);
    ObserveTable();
    if (m_tap)
        for (const DemoTap::Note& note : m_tap->take())
        {
            // A claim the app had to ask again is told with the hand; the hand is judged by its
            // outcome (claimed, the chips as the ledger has them).
            if (Names(note.what, "game/claim_reward"))
            {
                if (note.ok())
                    ++m_book.claimed;
                else
                    m_book.claimFaults.push_back(note.outcome());
                m_book.claimRefused = note.status == 200 && note.json && !note.suc && !note.salt;
                m_book.claimAnsweredAt = m_engineSeconds;
                if (m_book.claimRefused && SceneName() == "CMainMenuSceneAbstract")
                    ++m_recoveryRefusals;
            }
            m_replies.push_back({note.what, note.ok(), note.outcome(), note.act});
            const bool earlyStart = Names(note.what, "game/start_game") && !note.ok() &&
                                    StartRefusedEarly(m_options.serverTrace);
            Say("request: " + note.what + " -> " + note.outcome() + (earlyStart ? kStartAskedEarly : ""));
        }
    ObserveRecovery(std::string(), nullptr);
}

bool DemoPlayer::RunUntil(const std::function<bool()>& done, double seconds, const std::string& what)
{
    const double appFrom = m_engineSeconds;
    const auto realFrom = std::chrono::steady_clock::now();
    // With --fast the app's clock runs ahead of the world's: the server's own timers and its
    // workers keep real time, so a wait also lasts its bound in real time before it gives up. A
    // machine too slow to keep the frame rate stretches the app's clock, up to the guard.
    const double guard = std::max(10 * seconds, m_options.realGuard);
    Observe();
    while (!done())
    {
        // A hand the recovery never settled ends the run; it was told as it was found.
        if (!m_failure.empty())
            return false;
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realFrom).count();
        const double app = m_engineSeconds - appFrom;
        if ((app >= seconds && real >= seconds) || real >= guard)
        {
            char took[160];
            std::snprintf(took, sizeof(took), " for %.1f s of the app's clock (bound %.0f s), %.1f s of real time%s", app,
                          seconds, real, real >= guard ? " (the real-time guard passed)" : "");
            Say("waited for " + what + took);
            m_out << StateText();
            return false;
        }
        Frame();
    }
    return true;
}

bool DemoPlayer::NetworkBusy() const
{
    // A reply already handed to the render thread needs frames, not time.
    return m_tap && m_tap->inFlight() > 0;
}

std::string DemoPlayer::StateText() const
{
    std::ostringstream out;
    out << "    the app: scene " << (SceneName().empty() ? std::string("(none)") : SceneName()) << "\n";
    std::string up;
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        for (engine::Node* child : running->getChildren())
        {
            const std::string name = engine::SceneDump::className(child);
            if (name.find("Popup") == std::string::npos)
                continue;
            std::vector<engine::Node*> titles;
            FindAll(child, "TitleLabel", titles);
            auto* t = titles.empty() ? nullptr : dynamic_cast<engine::Label*>(titles[0]);
            up += (up.empty() ? "" : ", ") + name + (t && !t->getString().empty() ? " \"" + t->getString() + "\"" : "") +
                  (child->isVisible() ? "" : " (hidden)");
        }
    out << "    popups up: " << (up.empty() ? std::string("none") : up) << "\n";
    QVTemplate::controller::CPopupQueueController* queue = QVTemplate::controller::CPopupQueueController::GetInstance().get();
    const int waiting = queue->GetQueue().GetQueueCountWithStatus(QVTemplate::storage::ePOPUPQUEUE_WAITING);
    out << "    popups queued: " << waiting << " waiting" << (queue->IsShowing() ? ", one showing" : "")
        << (queue->IsTicking() ? "" : ", the queue's ticks stopped") << "\n";
    std::string requests;
    if (m_tap)
        for (const std::string& name : m_tap->onTheirWay())
            requests += (requests.empty() ? "" : ", ") + name;
    out << "    requests on their way: " << (requests.empty() ? std::string("none") : requests) << "\n";
    out << "    replies waiting for the render thread: "
        << QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() << "\n";
    if (LoadingOverlayUp())
        out << "    the loading overlay is up\n";
    if (m_options.serverTrace)
    {
        const std::vector<std::string> trace = m_options.serverTrace();
        const size_t last = trace.size() > 6 ? trace.size() - 6 : 0;
        std::vector<std::string> refusals;
        for (size_t i = 0; i < last; ++i)
            if (trace[i].rfind("refuse ", 0) == 0)
                refusals.push_back(trace[i]);
        out << "    the table server's last refusals and lines:\n";
        for (size_t i = refusals.size() > 3 ? refusals.size() - 3 : 0; i < refusals.size(); ++i)
            out << "      " << refusals[i] << "\n";
        for (size_t i = last; i < trace.size(); ++i)
            out << "      " << trace[i] << "\n";
    }
    return out.str();
}

std::string DemoPlayer::OnItsWay() const
{
    if (m_tap && m_tap->inFlight() > 0)
        return "a request at the server";
    if (QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
        return "a reply for the render thread";
    if (QVTemplate::controller::CPopupQueueController::GetInstance()->GetQueue().GetQueueCountWithStatus(
            QVTemplate::storage::ePOPUPQUEUE_WAITING) > 0)
        return "a popup in the queue";
    if (LoadingOverlayUp())
        return "the loading overlay";
    return std::string();
}

bool DemoPlayer::WaitQuiet(double quiet, bool& popup)
{
    // The app's clock runs far ahead of real time with --fast, while the server and the app's
    // workers answer in real time: a reply just written back still has to be read and parsed
    // before it reaches the render thread, so the calm lasts a moment of real time as well.
    const double realCalm = std::min(quiet, kCalmSeconds);
    double calmFrom = m_engineSeconds;
    auto calmSince = std::chrono::steady_clock::now();
    std::string busy;
    popup = false;
    const bool settled = RunUntil(
        [&] {
            if (TopPopup())
            {
                popup = true;
                return true;
            }
            busy = OnItsWay();
            if (!busy.empty())
            {
                calmFrom = m_engineSeconds;
                calmSince = std::chrono::steady_clock::now();
                return false;
            }
            return m_engineSeconds - calmFrom >= quiet &&
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - calmSince).count() >= realCalm;
        },
        m_options.waitBound + quiet, "a calm of " + std::to_string(static_cast<int>(quiet)) + " s with nothing on its way");
    if (!settled)
        Say("still on its way: " + (busy.empty() ? std::string("nothing, but the calm did not last") : busy));
    return settled;
}

bool DemoPlayer::RunStep(const Step& s, bool& stop)
{
    const double bound = m_options.waitBound;
    const std::string& a = s.args.empty() ? std::string() : s.args[0];
    if (s.op == "wait-scene")
        return RunUntil([&] { return SceneName() == a; }, bound, "the scene " + a);
    if (s.op == "wait-visible")
        return RunUntil([&] { return FindVisible(a) != nullptr; }, bound, a + " to show");
    if (s.op == "wait-either")
        return RunUntil([&] { return FindVisible(a) != nullptr || SceneName() == s.args[1]; }, bound,
                        a + " to show or the scene " + s.args[1]);
    if (s.op == "stretch")
    {
        std::string name = a.substr(0, a.rfind(".txt"));
        const size_t dash = name.find('-');
        if (dash != std::string::npos && name.find_first_not_of("0123456789") == dash)
            name.erase(0, dash + 1);
        std::replace(name.begin(), name.end(), '-', ' ');
        ++m_stretch;
        // A stretch waits for the replies of its own requests only.
        m_replies.clear();
        m_out << "stretch " << m_stretch << "/" << m_stretches << ": " << name << std::endl;
        return true;
    }
    if (s.op == "stop-if-scene")
    {
        stop = SceneName() == a;
        return true;
    }
    if (s.op == "expect-text")
    {
        engine::Label* label = dynamic_cast<engine::Label*>(FindVisible(a));
        if (label && label->getString() == s.rest)
            Say(a + " reads \"" + s.rest + "\"");
        else
            Say(a + (label ? " reads \"" + label->getString() + "\"" : std::string(" is not a visible label")));
        return label && label->getString() == s.rest;
    }
    if (s.op == "expect-hidden")
        return FindVisible(a) == nullptr;
    if (s.op == "tap")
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
            bound, a + " to take a touch");
        if (!touchable)
            return false;
        engine::Node* node = FindTouchable(a);
        Say("touch: " + node->getName() + (node->getTag() != 0 ? " (tag " + std::to_string(node->getTag()) + ")" : std::string()));
        const bool taken = Touch(node, a);
        Frame();
        return taken;
    }
    if (s.op == "close-popups")
    {
        // Until no popup has come for the given seconds: the top one is closed through its close
        // or OK control, once it has scaled in and taken its touches. A popup is expected unless
        // the step says "if-any" (the lobby's entry popups come as the account's state has them).
        const double quiet = std::stod(a);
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
            Say("touch: " + close->getName() + (close->getTag() != 0 ? " (tag " + std::to_string(close->getTag()) + ")" : std::string()));
            if (!Touch(close, close->getName()))
                return false;
            Frame();
        }
        return false;
    }
    if (s.op == "wait-reply")
        return WaitReply(a);
    if (s.op == "expect-setting" || s.op == "expect-selected")
        return s.op == "expect-setting" ? ExpectSetting(a, s.args[1] == "on") : ExpectSelected(a, s.args[1] == "on");
    if (s.op == "wait-changed-by")
        return WaitChangedBy(a, s.args[1]);
    if (s.op == "wait-gift")
        return WaitGift(s.rest.empty() ? a : a + " " + s.rest);
    if (s.op == "background")
    {
        Say("app: background");
        m_app.didEnterBackground();
        return true;
    }
    if (s.op == "foreground")
    {
        Say("app: foreground");
        m_app.willEnterForeground();
        return true;
    }
    if (s.op == "restart")
    {
        Say("app: starts over at the start-up scene");
        engine::Director::getInstance()->replaceScene(QVTemplate::ui::CLoadingSceneAbstract::scene());
        Frame();
        return true;
    }
    if (s.op == "play-hand")
    {
        // The hand is played and checked to its end, as each of play-hands is; what the claim
        // brings (a level-up popup) is left up for the next step.
        m_lastEnd = -1;
        const long long played = PlayHand();
        if (played != 0)
            m_lastHandPlayed = played;
        return played != 0 && WaitHandOver(played) && CheckHand();
    }
    if (s.op == "play-hands")
        return PlayHands();
    if (s.op == "wait-bets")
        return WaitNextBets(m_lastHandPlayed);
    if (s.op == "frames")
    {
        for (long i = std::stol(a); i > 0; --i)
            Frame();
        return true;
    }
    if (s.op == "dump")
    {
        m_out << engine::SceneDump::dump(engine::Director::getInstance()->getRunningScene());
        return true;
    }
    return DemoScreens::Run(*this, s.op, s.args, s.rest);
}

bool DemoPlayer::Names(const std::string& what, const std::string& command)
{
    // "game/claim_reward + getinfo[user_info]" names game/claim_reward, not game/claim.
    return what.compare(0, command.size(), command) == 0 && (what.size() == command.size() || what[command.size()] == ' ');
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

std::string DemoPlayer::StepProblem(const Step& step)
{
    auto onOff = [&] { return step.args[1] == "on" || step.args[1] == "off"; };
    long long amount = 0;
    if (step.op == "close-popups" && !step.rest.empty() && step.rest != "if-any")
        return "takes seconds and, for popups that may not come, if-any";
    if (step.op == "expect-setting" && (!SettingKnown(step.args[0]) || !onOff()))
        return "takes a setting (game-speed, music, sound-effects, vibration, notification, auto-buy-in) and on or off";
    if (step.op == "expect-selected" && !onOff())
        return "takes a name and on or off";
    if (step.op == "wait-changed-by" && !ReadAmount(step.args[1], amount))
        return "takes a name and an amount (+1, -1,000)";
    return std::string();
}

bool DemoPlayer::ReadAmount(const std::string& text, long long& amount)
{
    // "+1", "-1,000".
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-') || !ReadNumber(text.substr(1), amount))
        return false;
    amount = text[0] == '-' ? -amount : amount;
    return true;
}

bool DemoPlayer::ReadNumber(const std::string& text, long long& value)
{
    // A label's whole number as the app writes it: "1,500", "42"; an abbreviation ("12.5K") is
    // not a number to reckon with.
    std::string digits;
    for (char c : text)
        if (c != ',')
            digits += c;
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(digits);
    return true;
}

bool DemoPlayer::WaitReply(const std::string& command)
{
    // The first answer to that command since the last wait-reply (or the stretch's start): an
    // error before it is told, and the app's own retry may still bring the answer it asked for.
    std::vector<std::string> refused;
    const bool answered = RunUntil(
        [&] {
            while (!m_replies.empty())
            {
                const Reply reply = m_replies.front();
                m_replies.erase(m_replies.begin());
                if (!Names(reply.what, command))
                    continue;
                if (reply.ok)
                    return true;
                refused.push_back(reply.outcome);
            }
            return false;
        },
        m_options.waitBound, "the server's answer to " + command);
    std::string before;
    for (const std::string& r : refused)
        before += (before.empty() ? "" : ", ") + r;
    Say(command + (answered ? " answered ok" : " never answered ok") + (before.empty() ? "" : " (before it: " + before + ")"));
    return answered;
}

namespace {

using Settings = QVTemplate::manager::CSettingsManager;

// A setting of the settings manager by its script name: its user-default key and its getter.
struct Setting
{
    int key;
    bool (Settings::*held)() const;
};

const Setting* FindSetting(const std::string& name)
{
    using namespace QVFramework;
    static const std::map<std::string, Setting> settings = {
        {"game-speed", {eUSERDEFAULT_GAME_SPEED_HIGH, &Settings::GetIsGameSpeedHigh}},
        {"music", {eUSERDEFAULT_MUSIC, &Settings::GetIsGameMusicOn}},
        {"sound-effects", {eUSERDEFAULT_SOUND_EFFECTS, &Settings::GetIsSoundEffectsOn}},
        {"vibration", {eUSERDEFAULT_VIBRATION, &Settings::GetIsVibrationOn}},
        {"notification", {eUSERDEFAULT_NOTIFICATION, &Settings::GetIsNotificationOn}},
        {"auto-buy-in", {eUSERDEFAULT_AUTO_BUY_IN, &Settings::GetIsAutoBuyInOn}}};
    auto it = settings.find(name);
    return it == settings.end() ? nullptr : &it->second;
}

} // namespace

bool DemoPlayer::SettingKnown(const std::string& name) { return FindSetting(name) != nullptr; }

bool DemoPlayer::ExpectSetting(const std::string& name, bool on)
{
    // What the app holds and what its user-default store keeps for the next start.
    const Setting* setting = FindSetting(name);
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    Poco::SharedPtr<Settings> settings = core.isNull() ? Poco::SharedPtr<Settings>() : core->GetSettingsManager();
    Poco::SharedPtr<QVFramework::IQVUserDefault> store =
        core.isNull() ? Poco::SharedPtr<QVFramework::IQVUserDefault>() : core->GetUserDefault();
    const bool held = setting && settings && (static_cast<const Settings&>(*settings).*(setting->held))();
    bool stored = !on;
    const bool found = setting && store && store->GetBool(setting->key, stored);
    auto word = [](bool value) { return std::string(value ? "on" : "off"); };
    Say("setting " + name + ": the app holds " + word(held) + ", the store keeps " + (found ? word(stored) : std::string("nothing")));
    return held == on && found && stored == on;
}

bool DemoPlayer::ExpectSelected(const std::string& name, bool on)
{
    auto* item = dynamic_cast<engine::MenuItem*>(FindVisible(name));
    if (!item)
    {
        Say(name + " is not a visible switch");
        return false;
    }
    Say(name + " shows " + (item->isSelected() ? "on" : "off"));
    return item->isSelected() == on;
}

bool DemoPlayer::WaitChangedBy(const std::string& name, const std::string& by)
{
    long long change = 0, before = 0;
    auto noted = m_noted.find(name);
    if (noted == m_noted.end() || !ReadNumber(noted->second, before))
    {
        Say(name + (noted == m_noted.end() ? " was never noted" : " was noted as \"" + noted->second + "\", not a number"));
        return false;
    }
    if (!ReadAmount(by, change))
        return false;
    const std::string want = std::to_string(before + change);
    std::string now;
    const bool reads = RunUntil(
        [&] {
            // On the top popup when one is up, as note reads it.
            auto* label = dynamic_cast<engine::Label*>(FindTouchable(name));
            now = label ? label->getString() : std::string();
            long long value = 0;
            return ReadNumber(now, value) && value == before + change;
        },
        m_options.waitBound, name + " to read " + want);
    Say(name + " reads \"" + now + "\"" + (reads ? ", " + noted->second + " " + by : ", not " + want));
    return reads;
}

bool DemoPlayer::Run()
{
    const bool ok = RunSteps();
    if (m_tally.hands + m_tally.satOut > 0)
        Say(TallyText());
    return ok;
}

bool DemoPlayer::RunSteps()
{
    // Depth of "unless-scene" blocks being skipped: a skipped block skips the blocks inside it.
    int skipping = 0;
    for (const Step& s : m_steps)
    {
        if (s.op == "unless-scene")
        {
            if (skipping > 0 || SceneName() == s.args[0])
                ++skipping;
            continue;
        }
        if (s.op == "end")
        {
            if (skipping > 0)
                --skipping;
            continue;
        }
        if (skipping > 0 && s.op != "stretch")
            continue;
        bool stop = false;
        const bool ok = RunStep(s, stop);
        if (m_options.dump && s.op != "dump")
        {
            m_out << "  -- scene tree after " << s.where << " (" << s.op << ")\n"
                  << engine::SceneDump::dump(engine::Director::getInstance()->getRunningScene());
        }
        if (!ok || !m_failure.empty())
        {
            Say("FAILED at " + s.where + ": " + s.op + (s.args.empty() ? std::string() : " " + s.args[0]) + " (scene " +
                SceneName() + ")");
            return false;
        }
        if (stop)
            break;
    }
    if (!SettleOwed())
        return false;
    Say("done: " + SceneName() + " reached");
    return true;
}

} // namespace demo
