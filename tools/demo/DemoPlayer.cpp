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
    // "BJInGame/BJActionImmediatelyPanelLayer.ccbi:StandButton": only the node of that name that
    // layout made (two panels bind the same names).
    const size_t colon = name.rfind(".ccbi:");
    const std::string file = colon == std::string::npos ? std::string() : name.substr(0, colon + 5);
    const std::string member = colon == std::string::npos ? name : name.substr(colon + 6);
    std::vector<engine::Node*> todo = {node};
    while (!todo.empty())
    {
        engine::Node* n = todo.back();
        todo.pop_back();
        if (!n)
            continue;
        if (n->getName() == member && (file.empty() || LayoutOf(n) == file))
            out.push_back(n);
        // Children in their order: the first found is the first in the tree.
        for (auto child = n->getChildren().rbegin(); child != n->getChildren().rend(); ++child)
            todo.push_back(*child);
    }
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
           "close-popups 3 if-any DailyBonusPopup.ccbi|NewsPopup.ccbi\n";
}

DemoPlayer::DemoPlayer(engine::Application& app, DemoTap* tap, std::ostream& out, const Options& options)
    : m_app(app), m_tap(tap), m_out(out), m_options(options), m_lastFrame(std::chrono::steady_clock::now())
{
}

bool DemoPlayer::Load(const std::string& text, std::string& error)
{
    static const std::map<std::string, size_t> arity = {
        {"wait-scene", 1}, {"wait-visible", 1}, {"wait-either", 2}, {"stop-if-scene", 1}, {"expect-text", 1},
        {"expect-hidden", 1}, {"wait-hidden", 1}, {"tap", 1}, {"close-popups", 1}, {"background", 0}, {"foreground", 0},
        {"frames", 1}, {"dump", 0}, {"restart", 0}, {"unless-scene", 1}, {"if-device", 1}, {"end", 0},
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
        const bool wantsRest = step.op == "expect-text" || step.op == "wait-changed" || step.op == "close-popups-until";
        if (step.args.size() < words_ || (wantsRest && step.rest.empty()))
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
            // The user's claims only: at a full table the app also claims for its own virtual
            // player, who sits in the user's stead (its form names that player and its hand).
            const bool ownClaim = Names(note.what, "game/claim_reward") &&
                                  (note.pid == 0 || m_book.pid == 0 || note.pid == m_book.pid);
            if (ownClaim)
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
        // A request still at the server holds the wait until the app's own time-out for it has
        // passed (every try of it): what the app does then is the answer the wait looks for.
        const bool awaitsApp = NetworkBusy() && app < m_options.requestGivesUp && real < m_options.requestGivesUp;
        if ((app >= seconds && real >= seconds && !awaitsApp) || real >= guard)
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

bool DemoPlayer::WaitQuiet(double quiet, bool& popup, const std::function<bool()>& answerAlert)
{
    // The app's clock runs far ahead of real time with --fast, while the server and the app's
    // workers answer in real time: a reply just written back still has to be read and parsed
    // before it reaches the render thread, so the calm lasts a moment of real time as well.
    const double realCalm = std::min(quiet, kCalmSeconds);
    double calmFrom = m_engineSeconds;
    auto calmSince = std::chrono::steady_clock::now();
    std::string busy;
    popup = false;
    int frames = 0;
    const bool settled = RunUntil(
        [&] {
            // A device alert a popup opened holds the popup queue until it is answered (a few
            // times a second: the device is asked over its bridge).
            if (answerAlert && ++frames % 10 == 0 && answerAlert())
            {
                calmFrom = m_engineSeconds;
                calmSince = std::chrono::steady_clock::now();
            }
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

bool DemoPlayer::Names(const std::string& what, const std::string& command)
{
    // "game/claim_reward + getinfo[user_info]" names game/claim_reward, not game/claim.
    return what.compare(0, command.size(), command) == 0 && (what.size() == command.size() || what[command.size()] == ' ');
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
            // Which way the road went is told: the steps up to its end run, or are skipped.
            if (skipping == 0)
                Say("unless-scene " + s.args[0] + ": the scene is " + (SceneName().empty() ? "(none)" : SceneName()) +
                    (SceneName() == s.args[0] ? ", the steps to its end skipped" : ", its steps run"));
            if (skipping > 0 || SceneName() == s.args[0])
                ++skipping;
            continue;
        }
        if (s.op == "if-device")
        {
            const bool kept = m_options.keptDevice;
            const bool runs = (s.args[0] == "kept") == kept;
            if (skipping == 0)
                Say(std::string("if-device ") + s.args[0] + ": the device is " + (kept ? "kept" : "fresh") +
                    (runs ? ", its steps run" : ", the steps to its end skipped"));
            if (skipping > 0 || !runs)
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
