#pragma once
#include <string>

#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;

// How a sit-and-go game ended: a cup and the prize for places 1 to 3, the place otherwise.
class CSitNGoResultPopup : public CPopupLayer
{
public:
    static std::string s_strCCBPath;

    // Null when the popup cannot be built.
    static CSitNGoResultPopup* MakePopup(int place, long long prize);

    CSitNGoResultPopup();
    ~CSitNGoResultPopup() override;

    using CPopupLayer::Init;
    virtual bool Init(int place, long long prize);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    engine::Layer* GetWinResultLayer() const { return m_pWinResultLayer; }
    engine::Layer* GetLoseResultLayer() const { return m_pLoseResultLayer; }
    engine::Sprite* GetCupSprite() const { return m_pCupSprite; }
    CLabel* GetChipLabel() const { return m_pChipLabel; }
    CLabel* GetPlaceLabel() const { return m_pPlaceLabel; }

protected:
    engine::Layer* m_pWinResultLayer;
    engine::Layer* m_pLoseResultLayer;
    engine::Sprite* m_pCupSprite;
    CLabel* m_pChipLabel;
    CLabel* m_pPlaceLabel;
};

}} // namespace QVTemplate::ui
