#pragma once
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "blackjack/ui/CBJInGameViewControllerPtr.h"

#include <string>

namespace blackjack
{
namespace ui
{

// Base of every table layer: finds the table's view controller through its parents (and keeps
// it once found) and writes chip amounts in short form.
class CBJBaseLayer : public QVTemplate::ui::CBaseLayer
{
public:
    explicit CBJBaseLayer(const std::string& name);
    ~CBJBaseLayer() override;

    bool Init() override;
    virtual void SetViewController(const CBJInGameViewControllerPtr& controller);
    virtual std::string GetName() const;
    virtual std::string GetName();

    // Empty when no layer above has one; the next call looks again.
    CBJInGameViewControllerPtr GetViewController();

    // K, M and B with `precision` significant digits ("1.05K", "9.09M", "5.9B").
    static std::string FormatBalance(long long value, int precision);

protected:
    CBJInGameViewControllerPtr m_spViewController;
    std::string m_strName;
};

} // namespace ui
} // namespace blackjack
