#pragma once
// What the screen steps read of the app, shared by their files: nodes by kind, name and tag, the
// signed-in user, the table's hand, and the host's bridges to the server and the device.
#include "demo/DemoPlayerScreens.h"

#include <map>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine { class Scene; }
namespace blackjack { namespace ui { class CBJPlayerLayer; } }

namespace demo {
namespace world {

// The host's bridges (DemoScreens::SetServer).
extern DemoScreens::Server server;
// Values a server switch made that a later step types ({NAME} in a type step's text).
extern std::map<std::string, std::string> values;

template <class T> void FindOfKind(engine::Node* node, std::vector<T*>& out)
{
    if (!node)
        return;
    if (T* t = dynamic_cast<T*>(node))
        out.push_back(t);
    for (engine::Node* child : node->getChildren())
        FindOfKind(child, out);
}

// The first node under node (itself included) bound to that name, or tagged so, that is
// visible in its tree; null when none.
engine::Node* FindNamed(engine::Node* node, const std::string& name);
engine::Node* FindTagged(engine::Node* node, int tag);
engine::Scene* Running();
// The signed-in user's player id (0 when none) and chips (-1).
long long UserPid();
long long UserChips();
// The seats at the table with a player in them other than the user.
std::vector<blackjack::ui::CBJPlayerLayer*> OtherSeats();
// The hand at the table now and its stage, as the table's own state holds them (0 and -1 away
// from a table).
long long TableGame(int& stage);
// Whether a label shows the number: in full with comma groups ("1,250"), or abbreviated to three
// figures ("102K", "1.5M").
bool ShowsNumber(const std::string& text, long long value);
// The text with each {NAME} a server switch made replaced by its value.
std::string Substituted(std::string text);

} // namespace world
} // namespace demo
