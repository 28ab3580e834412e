#pragma once
#include "QVApp/XSEngine/XSECampaign.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/ELoadingType.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Scene.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLoadingLayer;

// Base of every scene: centres the 640 x 960 design area in the window (every child added is
// placed at that offset), puts "media/device_size.jpg" behind it, and keeps the counted modal
// loading overlay that controllers raise through the running scene.
class CBaseScene : public engine::Scene
{
public:
    typedef CLoadingLayer* (*FpCreateLoadingLayer)();
    typedef CLoadingLayer* (*FpCreateXSLoadingLayer)(XSECampaign campaign, ELoadingNextBtnTo next);
    static FpCreateLoadingLayer s_fpCreateLoadingLayer;
    static FpCreateXSLoadingLayer s_fpCreateXSLoadingLayer;

    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;
    static constexpr int kLoadingZOrder = 1000;
    static const char* const kBackgroundImage;

    CBaseScene();
    ~CBaseScene() override;

    virtual bool Init();
    virtual void ShowLoading(ELoadingType type, ELoadingNextBtnTo next);
    virtual void RemoveLoading();
    // Scenes with a user-info header refresh it from the signed-in user.
    virtual void UpdateUserInfo();
    virtual engine::Point GetOffsetPos() const;
    virtual engine::Point GetOffsetPos();
    // The running scene's offset; (0, 0) when the running scene is no CBaseScene.
    static engine::Point GetRunningOffsetPos();

    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void onExit() override;

    int GetLoadingCount() const { return m_iLoadingCount; }
    CLoadingLayer* GetLoadingLayer() const { return m_pLoadingLayer; }
    engine::Sprite* GetBackground() const { return m_pBackground; }

    // A T after its Init succeeded, under deferred release; null (and freed) otherwise.
    template <class T> static T* MakeScene()
    {
        T* scene = new T();
        return AutoreleasedIf(scene, scene->Init());
    }

protected:
    void ForgetLoadingLayer(bool remove);

    int m_iLoadingCount;
    engine::Sprite* m_pBackground; // a child; the scene graph owns it
    engine::Point m_offset;
    CLoadingLayer* m_pLoadingLayer; // a child of the running scene; one reference while pointed to
};

}} // namespace QVTemplate::ui
