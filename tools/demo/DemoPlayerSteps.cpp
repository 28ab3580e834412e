// The player's own steps by what they do: waits, checks of what the screen reads and the app
// holds, the app's life (background, restart), the table's hands; the touches are in
// DemoPlayerTouch.cpp, the screens' own steps in DemoPlayerScreens.cpp.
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
#include "demo/DemoPlayerWorld.h"
#include "demo/DemoTap.h"
#include "engine/base/Application.h"
#include "engine/base/Assets.h"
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

#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <ostream>
#include <sstream>
#include <thread>

namespace demo {

namespace {

// Every name a layout file under the assets' ccb folder binds, read once.
const std::set<std::string>& LayoutNames()
{
    // The lambda runs on the first call only. Later calls return the same set, so a layout added
    // to the folder while the program runs is not noticed.
    static const std::set<std::string> names = [] {
        std::set<std::string> found;
        std::error_code error;
        const std::filesystem::path root = engine::Assets::fullPath("ccb");
        // With the error-code overloads a missing or unreadable folder does not throw: the walk
        // ends and the names gathered so far, maybe none, are kept.
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        {
            if (it->path().extension() != ".ccbi")
                continue;
            std::ifstream in(it->path());
            Json::Value doc;
            Json::CharReaderBuilder builder;
            std::string problems;
            // A file that does not parse is passed over, so names bound only there count as
            // unknown unless the running scene has them.
            if (!Json::parseFromStream(builder, in, &doc, &problems))
                continue;
            // An explicit stack of pointers into doc replaces recursion. The pointers hold because
            // doc outlives the loop and is not changed in it. A missing root gives a null value,
            // which the isObject check drops.
            std::vector<const Json::Value*> todo = {&doc["root"]};
            while (!todo.empty())
            {
                // Read through a const reference, a missing key yields a shared null value and
                // adds nothing to the document, so a node without children simply loops zero
                // times.
                const Json::Value& node = *todo.back();
                todo.pop_back();
                if (!node.isObject())
                    continue;
                // The binding is either a plain string or an object that carries the string under
                // name; both forms go into the set.
                const Json::Value& member = node["member"];
                if (member.isString())
                    found.insert(member.asString());
                else if (member.isObject() && member["name"].isString())
                    found.insert(member["name"].asString());
                for (const Json::Value& child : node["children"])
                    todo.push_back(&child);
            }
        }
        return found;
    }();
    return names;
}

// Walks the tree depth first and stops at the first match. Visibility plays no part: a hidden node
// still proves that the name exists. A null node, as when no scene runs, counts as not found.
bool NamedInTree(const engine::Node* node, const std::string& name)
{
    if (!node)
        return false;
    if (node->getName() == name)
        return true;
    for (const engine::Node* child : node->getChildren())
        if (NamedInTree(child, name))
            return true;
    return false;
}

} // namespace

// Takes names separated by '|' and returns the first one that is unknown, or an empty string when
// all are known.
std::string DemoPlayer::UnknownName(const std::string& names)
{
    // A name no layout binds and no node of the running scene has (one the code names) is a
    // typo in the script: a check of it would hold whatever the app did.
    std::istringstream each(names);
    for (std::string name; std::getline(each, name, '|');)
    {
        // A name may be qualified by its layout, and only the part after it is looked up. In
        // "GiftForTablePopup.ccbi:CloseButton" the marker starts at 17, so 17 + 6 = 23 characters
        // go and "CloseButton" is left.
        const size_t colon = name.rfind(".ccbi:");
        if (colon != std::string::npos)
            name.erase(0, colon + 6);
        // The layout set is asked first, so the scene tree is walked only for names that no layout
        // binds.
        if (!LayoutNames().count(name) && !NamedInTree(engine::Director::getInstance()->getRunningScene(), name))
            return name;
    }
    return std::string();
}

// Runs one step and returns whether it held. An op not matched here falls through to
// DemoScreens::Run at the end. The ops that read args[1] do so without checking the count, so two
// arguments must be there by then.
bool DemoPlayer::RunStep(const Step& s, bool& stop)
{
    const double bound = m_options.waitBound;
    // The conditional yields a temporary, which the reference keeps alive until the function
    // returns. A step without arguments therefore works with an empty string.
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
        // "03-buy-in.txt" becomes "03-buy-in" here, then "buy-in" once the number is cut, then
        // "buy in". Without the extension rfind gives npos and the whole text is kept.
        std::string name = a.substr(0, a.rfind(".txt"));
        const size_t dash = name.find('-');
        // The prefix goes only when everything before the first dash is digits: "buy-in-2" keeps
        // its first word.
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
        // The step itself holds either way; only the flag tells the caller whether to go on.
        stop = SceneName() == a;
        return true;
    }
    if (s.op == "expect-text")
    {
        // One look, with no waiting, so a text that is still to change needs a wait step before
        // this one. A hidden node, a missing one and one that is not a label all give null.
        engine::Label* label = dynamic_cast<engine::Label*>(FindVisible(a));
        const std::string want = world::Substituted(s.rest);
        if (label && label->getString() == want)
            Say(a + " reads \"" + want + "\"");
        else
            Say(a + (label ? " reads \"" + label->getString() + "\", not \"" + want + "\""
                           : std::string(" is not a visible label")));
        return label && label->getString() == want;
    }
    if (s.op == "expect-hidden" || s.op == "wait-hidden")
    {
        // Checked before the look at the screen, since a misspelt name would never show and so
        // would pass as hidden.
        const std::string unknown = UnknownName(a);
        if (!unknown.empty())
        {
            Say(s.op + ": no layout and no node of the app is named " + unknown + " (a name the script got wrong)");
            return false;
        }
        engine::Node* shown = FindVisible(a);
        // The lambda writes shown on each try, and the verdict below rests on shown, not on the
        // wait's result. After a time-out it still holds the node last seen, for the message.
        if (s.op == "wait-hidden" && shown)
            RunUntil([&] { return (shown = FindVisible(a)) == nullptr; }, bound, a + " to go");
        Say(shown ? TouchLine(shown).replace(0, 7, "") + " still shows" : a + " does not show");
        return shown == nullptr;
    }
    if (s.op == "tap")
        return Tap(a);
    if (s.op == "close-popups")
        return ClosePopups(s);
    if (s.op == "wait-reply")
        return WaitReply(a);
    // Any word but "on" would be read as off here; StepProblem is what turns other words away.
    if (s.op == "expect-setting" || s.op == "expect-selected")
        return s.op == "expect-setting" ? ExpectSetting(a, s.args[1] == "on") : ExpectSelected(a, s.args[1] == "on");
    if (s.op == "wait-changed-by")
        return WaitChangedBy(a, s.args[1]);
    // A name with spaces arrives split into the first argument and the rest, so it is joined again
    // with one space.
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
        // Only the scene is replaced. The process goes on, and so do this player's own notes,
        // replies and counters.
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
        // Zero means no hand was played. The earlier number is then kept, so wait-bets still
        // refers to the last hand that was.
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
        // Zero or a negative count runs no frame and the step still holds.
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

// Judges a step by its words alone and returns what is wrong with them, or an empty string. Ops
// without a rule here pass.
std::string DemoPlayer::StepProblem(const Step& step)
{
    // A lambda, so that args[1] is read only once the op is known to be one that takes a second
    // word.
    auto onOff = [&] { return step.args[1] == "on" || step.args[1] == "off"; };
    long long amount = 0;
    if (step.op == "close-popups" && (ExpectedPopups(step.rest).empty() || step.args[0].find_first_not_of("0123456789.") != std::string::npos))
        return "takes seconds, if-any for popups that may not come, and the popups it closes by layout or title "
               "(DailyBonusPopup.ccbi|Network Unavailable)";
    if (step.op == "if-device" && step.args[0] != "kept" && step.args[0] != "fresh")
        return "takes kept or fresh";
    if (step.op == "expect-setting" && (!SettingKnown(step.args[0]) || !onOff()))
        return "takes a setting (game-speed, music, sound-effects, vibration, notification, auto-buy-in) and on or off";
    if (step.op == "expect-selected" && !onOff())
        return "takes a name and on or off";
    // The amount read is thrown away; only its form matters. WaitChangedBy reads it with the same
    // function, so what passes here passes there.
    if (step.op == "wait-changed-by" && !ReadAmount(step.args[1], amount))
        return "takes a name and an amount (+1, -1,000)";
    return std::string();
}

// The sign is required, so "5" is refused and "-1,000" gives -1000. On failure amount keeps its
// old value.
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
    // Commas are dropped wherever they stand, without a check of the grouping: "1,500" becomes
    // "1500".
    for (char c : text)
        if (c != ',')
            digits += c;
    // Eighteen digits at most always fit a signed 64-bit number, so stoll cannot overflow. A sign
    // fails the digit check too, hence the value is never negative.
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
            // Replies are used up in order as they are looked at, those to other commands
            // included. With A and then B waiting, a wait for B drops A, and a later wait for A
            // needs a new answer. Replies behind the match stay queued.
            while (!m_replies.empty())
            {
                // Copied, not referenced, because the erase on the next line would leave a
                // reference pointing at another reply or at none.
                const Reply reply = m_replies.front();
                m_replies.erase(m_replies.begin());
                if (!Names(reply.what, command))
                    continue;
                if (reply.ok)
                    return true;
                // A refusal does not end the wait. Its outcome is kept for the message, which
                // tells it whether or not a good answer follows.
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

// The pointer leads into a static map that is never changed, so it stays good for the whole run.
// An unknown name gives null.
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

// Holds only when the value in memory and the stored one both equal the wanted one; a setting
// changed in memory but not saved fails.
bool DemoPlayer::ExpectSetting(const std::string& name, bool on)
{
    // What the app holds and what its user-default store keeps for the next start.
    const Setting* setting = FindSetting(name);
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    Poco::SharedPtr<Settings> settings = core.isNull() ? Poco::SharedPtr<Settings>() : core->GetSettingsManager();
    Poco::SharedPtr<QVFramework::IQVUserDefault> store =
        core.isNull() ? Poco::SharedPtr<QVFramework::IQVUserDefault>() : core->GetUserDefault();
    const bool held = setting && settings && (static_cast<const Settings&>(*settings).*(setting->held))();
    // Starts as the opposite of what is wanted, so a value that GetBool left untouched could not
    // pass for a match.
    bool stored = !on;
    const bool found = setting && store && store->GetBool(setting->key, stored);
    auto word = [](bool value) { return std::string(value ? "on" : "off"); };
    Say("setting " + name + ": the app holds " + word(held) + ", the store keeps " + (found ? word(stored) : std::string("nothing")));
    return held == on && found && stored == on;
}

bool DemoPlayer::ExpectSelected(const std::string& name, bool on)
{
    // Null both when nothing visible has the name and when the node is no menu item, so the
    // message covers both cases.
    auto* item = dynamic_cast<engine::MenuItem*>(FindVisible(name));
    if (!item)
    {
        Say(name + " is not a visible switch");
        return false;
    }
    Say(name + " shows " + (item->isSelected() ? "on" : "off"));
    return item->isSelected() == on;
}

// Compares with the text noted earlier under the same name. The note is not updated, so a second
// wait on that name counts from the same start.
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
    // Noted "1,500" and by "-1,000" give 1500 - 1000, so the wait is for 500. This text serves the
    // messages only; the comparison is between numbers, and commas in the label do not matter.
    const std::string want = std::to_string(before + change);
    std::string now;
    const bool reads = RunUntil(
        [&] {
            // On the top popup when one is up, as note reads it.
            auto* label = dynamic_cast<engine::Label*>(FindTouchable(name));
            // Kept outside the lambda so the last text read can be told after a time-out. With no
            // label it is empty, which is not a number, and the wait goes on.
            now = label ? label->getString() : std::string();
            long long value = 0;
            return ReadNumber(now, value) && value == before + change;
        },
        m_options.waitBound, name + " to read " + want);
    Say(name + " reads \"" + now + "\"" + (reads ? ", " + noted->second + " " + by : ", not " + want));
    return reads;
}

} // namespace demo
