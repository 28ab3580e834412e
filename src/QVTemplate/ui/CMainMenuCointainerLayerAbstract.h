#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "engine/base/Geometry.h"
#include "engine/layout/LayerLoader.h"

#include <string>

namespace QVTemplate
{
namespace ui
{

class CClipNode;
class CMainMenuLayerAbstract;
class COnlinePlayerLayerAbstract;

// The middle of the main menu: a strip of two pages (the main menu page, the online players)
// that a swipe moves by one page width in 0.3 s. Away from page 0 the common menu bar's home
// button slides back; while a slide runs the lobby controller ignores the page's buttons.
class CMainMenuCointainerLayerAbstract
    : public TNodeBindable<CMainMenuCointainerLayerAbstract, engine::LayerLoader>,
      public CBaseLayer
{
public:
    typedef CMainMenuLayerAbstract* (*FpCreateMainMenuLayer)();
    typedef COnlinePlayerLayerAbstract* (*FpCreateOnlinePlayerLayer)();

    static std::string s_strCCBPath;
    static FpCreateMainMenuLayer s_fpCreateMainMenuLayer;
    static FpCreateOnlinePlayerLayer s_fpCreateOnlinePlayerLayer;
    // Strictly longer swipes slide, in points.
    static constexpr float kHorizontalSwipe = 200;
    static constexpr float kVerticalSwipe = 400;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr int kTouchPriority = -129;

    CMainMenuCointainerLayerAbstract();
    ~CMainMenuCointainerLayerAbstract() override;

    bool init() override { return Init(); }
    bool Init() override;
    virtual bool GetSliding() const { return m_bSliding; }
    virtual COnlinePlayerLayerAbstract* GetOnlinePlayerLayer() const { return m_pOnlinePlayerLayer; }
    virtual CMainMenuLayerAbstract* GetMainMenuLayer() const { return m_pMainMenuLayer; }
    int GetCurrLayer() const { return m_iCurrLayer; }
    float GetSlideDistance() const { return m_fSlideDistance; }
    engine::Layer* GetSlidingLayer() const { return m_pWholeMainMenuLayer; }

    void onEnter() override;
    virtual void SlideBefore(engine::Node* node);
    virtual void SlideDone(engine::Node* node);
    virtual void SlideLeft();
    virtual void SlideRight();
    virtual void SlideToHome(engine::Object* sender);
    virtual void SlideUp();
    virtual void SlideDown();
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual void OnPlayWithPlayersBtnPressed(engine::Object* sender, unsigned int tag);

    CMainMenuLayerAbstract* CreateMainMenuLayer();
    COnlinePlayerLayerAbstract* CreateOnlinePlayerLayer();
    void setSlidingToLobbyController(bool sliding);

private:
    // One page towards the last (+1) or the first (-1) along the given unit direction.
    void Slide(int step, const engine::Point& unit);

    engine::Layer* m_pMainMenuHolder;
    engine::Layer* m_pSocietyAllFrdLayer;
    engine::Layer* m_pWholeMainMenuLayer;
    CClipNode* m_pContentLayer;
    COnlinePlayerLayerAbstract* m_pOnlinePlayerLayer; // a child of its holder
    CMainMenuLayerAbstract* m_pMainMenuLayer;         // a child of its holder
    engine::Point m_touchStart;
    bool m_bSliding;
    float m_fSlideDistance;
    int m_iPageCount;
    int m_iCurrLayer;
};

// The default of the main menu scene's hook: CBaseLayer::MakeLayer for the container.
CMainMenuCointainerLayerAbstract* CreateMainMenuCointainerLayer();

} // namespace ui
} // namespace QVTemplate
