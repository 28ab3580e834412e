/*
 * Gives table layers access to the view controller and a short form for chip amounts.
 * GetViewController climbs the parents until a layer supplies a controller, then caches it.
 * FormatBalance picks a unit, and the helpers round and print the value.
 */
#include "blackjack/ui/widget/CBJBaseLayer.h"

#include "blackjack/ui/CBJInGameViewController.h"

#include <sstream>

namespace blackjack
{
namespace ui
{

namespace
{
std::string Write(double value, int precision)
{
    // A default stream counts precision in significant digits and drops trailing zeros: 1.05001 at
    // 3 gives "1.05".
    std::ostringstream out;
    out.precision(precision);
    out << value;
    return out.str();
}

std::string Scaled(long long value, double unit, int precision, const char* suffix)
{
    // The small addition lifts halves stored just below their value: 1005 at 3 digits becomes
    // 1.00501 and prints "1.01K", not "1K".
    std::string text = Write(static_cast<double>(value) / unit + 0.00001, precision);
    // Reaching 1000 at this precision stays in the unit rather than moving to the next one.
    if (text == "1e+03")
        text = "999";
    return text + suffix;
}
} // namespace

CBJBaseLayer::CBJBaseLayer(const std::string& name) : m_strName(name) {}

CBJBaseLayer::~CBJBaseLayer() = default;

bool CBJBaseLayer::Init()
{
    return QVTemplate::ui::CBaseLayer::Init();
}

void CBJBaseLayer::SetViewController(const CBJInGameViewControllerPtr& controller)
{
    m_spViewController = controller;
}

std::string CBJBaseLayer::GetName() const
{
    return m_strName;
}

// Non-const callers such as GetViewController pick this overload, so a subclass that changes the
// name has to override both.
std::string CBJBaseLayer::GetName()
{
    return m_strName;
}

CBJInGameViewControllerPtr CBJBaseLayer::GetViewController()
{
    // A cached controller skips the loop. Otherwise each parent layer searches its own parents
    // too, and caches what it finds.
    for (engine::Node* node = getParent(); m_spViewController.isNull() && node; node = node->getParent())
    {
        auto* layer = dynamic_cast<CBJBaseLayer*>(node);
        if (!layer)
            continue;
        CBJInGameViewControllerPtr found = layer->GetViewController();
        if (!found.isNull())
        {
            m_spViewController = found;
            m_spViewController.SetParentName("CBJBaseLayer::GetViewController : " + GetName());
        }
    }
    return m_spViewController;
}

std::string CBJBaseLayer::FormatBalance(long long value, int precision)
{
    // 999999999 stays in millions, rounds to 1000 at 3 digits and is shown as "999M".
    if (value > 999999999LL)
        return Scaled(value, 1e9, precision, "B");
    if (value / 1000000LL != 0)
        return Scaled(value, 1e6, precision, "M");
    if (value / 1000LL != 0)
        return Scaled(value, 1e3, precision, "K");
    return Write(static_cast<double>(value), precision);
}

} // namespace ui
} // namespace blackjack
