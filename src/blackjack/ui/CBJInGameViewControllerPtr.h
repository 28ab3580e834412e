#pragma once
#include <Poco/AutoPtr.h>

#include <string>

namespace blackjack
{
namespace ui
{

class CBJInGameViewController;

// A counted hold on the table's view controller that also names its owner (for diagnostics).
// A copy starts without a name; an assignment keeps the holder's own name.
class CBJInGameViewControllerPtr : public Poco::AutoPtr<CBJInGameViewController>
{
public:
    typedef Poco::AutoPtr<CBJInGameViewController> Base;

    CBJInGameViewControllerPtr();
    // Takes over the reference the pointer carries.
    CBJInGameViewControllerPtr(CBJInGameViewController* controller);
    // shared true adds a reference; false takes it over.
    CBJInGameViewControllerPtr(CBJInGameViewController* controller, bool shared);
    CBJInGameViewControllerPtr(const CBJInGameViewControllerPtr& other);
    CBJInGameViewControllerPtr(const Base& other);
    template <class Other>
    CBJInGameViewControllerPtr(const Poco::AutoPtr<Other>& other)
        : CBJInGameViewControllerPtr(const_cast<Other*>(other.get()), true)
    {
    }
    CBJInGameViewControllerPtr& operator=(const CBJInGameViewControllerPtr& other);
    virtual ~CBJInGameViewControllerPtr();

    void SetParentName(const std::string& name) { m_strParentName = name; }
    const std::string& GetParentName() const { return m_strParentName; }

private:
    std::string m_strParentName;
};

} // namespace ui
} // namespace blackjack
