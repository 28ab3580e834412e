/*
 * Declares a lobby scene that owns its controllers and layers and serves as the view those
 * controllers report to. It implements the lobby and society handler interfaces, so a controller
 * can drive it without knowing its concrete type. Parts can be changed in two ways, since each
 * hook type has a virtual Create method or a factory beside it. Callers get the scene as a plain
 * engine::Scene from scene() and must cast it back to reach the lobby controller, as the campaign
 * loading layer does before it replaces the running scene.
 */
#pragma once
#include "QVTemplate/controller/ILobbyViewHandler.h"
#include "QVTemplate/controller/ISocietyViewHandler.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "engine/layout/MemberAssigner.h"

#include <Poco/AutoPtr.h>

namespace engine
{
class Layer;
}

namespace QVTemplate
{
namespace controller
{
// Poco::AutoPtr calls release() on its object, so a source file that copies or drops one of these
// pointers must include the controller's full header; the forward declaration is enough only for
// the declarations here.
class CLobbyControllerAbstract;
class CProfileControllerAbstract;
class CSocietyControllerAbstract;
} // namespace controller
} // namespace QVTemplate

namespace QVTemplate
{
namespace ui
{

// The inline getters only hand these pointers on, which an incomplete type allows. Code that calls
// a layer or converts it to a node needs the layer's own header.
class CCommonChatFooterLayerAbstract;
class CCommonMenuLayerAbstract;
class CMainMenuCointainerLayerAbstract;
class CProfileMenuLayerAbstract;
class CRoomSelectLayerAbstract;

// The lobby scene: the profile bar, a content holder showing either the main menu pages or the
// room list, the common menu bar and the chat footer, and the lobby, profile and friends
// controllers. Every part is built through a class-static hook the game may replace.
class CMainMenuSceneAbstract : public CBaseScene,
                               public controller::ILobbyViewHandler,
                               public controller::ISocietyViewHandler,
                               public engine::MemberAssigner
{
public:
    // Hooks are plain function pointers, so a replacement must be a free function or a static
    // method and cannot carry state of its own.
    typedef CMainMenuSceneAbstract* (*FpCreateMainMenuScene)();
    // Controllers travel in a Poco::AutoPtr, which holds a counted reference, while the layer
    // hooks below return raw pointers whose lifetime the receiver has to arrange.
    typedef Poco::AutoPtr<controller::CLobbyControllerAbstract> (*FpCreateLobbyController)();
    typedef Poco::AutoPtr<controller::CProfileControllerAbstract> (*FpCreateProfileController)();
    typedef Poco::AutoPtr<controller::CSocietyControllerAbstract> (*FpCreateSocietyController)();
    typedef CMainMenuCointainerLayerAbstract* (*FpCreateMainMenuCointainerLayer)();
    // The one layer hook that takes input: the mode has the same type as in ChangeToLobbyLayer and
    // CreateRoomSelectLayer, so a replacement can build a different list for each mode.
    typedef CRoomSelectLayerAbstract* (*FpCreateRoomSelectLayer)(int mode);
    typedef CCommonChatFooterLayerAbstract* (*FpCreateCommonChatFooterLayer)();
    typedef CProfileMenuLayerAbstract* (*FpCreateProfileMenuLayer)();
    typedef CCommonMenuLayerAbstract* (*FpCreateCommonMenuLayer)();

    // The hooks are static and therefore shared by all instances. A replacement only affects parts
    // built after it is assigned, so it has to be in place before scene() is called.
    static FpCreateMainMenuScene s_fpCreateMainMenuScene;
    static FpCreateLobbyController s_fpCreateLobbyController;
    static FpCreateProfileController s_fpCreateProfileController;
    static FpCreateSocietyController s_fpCreateSocietyController;
    static FpCreateMainMenuCointainerLayer s_fpCreateMainMenuCointainerLayer;
    static FpCreateRoomSelectLayer s_fpCreateRoomSelectLayer;
    static FpCreateCommonChatFooterLayer s_fpCreateCommonChatFooterLayer;
    static FpCreateProfileMenuLayer s_fpCreateProfileMenuLayer;
    static FpCreateCommonMenuLayer s_fpCreateCommonMenuLayer;

    // Both the pointer and the text are constant, so the layout path cannot be swapped at run
    // time, unlike the std::string paths of the store popup and the campaign loading layer.
    static const char* const kCCBPath;

    // A new lobby scene under deferred release, or null.
    static engine::Scene* scene();
    // The default of s_fpCreateMainMenuScene: a new scene, constructed only.
    static CMainMenuSceneAbstract* MakeLayer();

    CMainMenuSceneAbstract();
    ~CMainMenuSceneAbstract() override;

    // MakeLayer leaves this step to its caller, so a scene obtained straight from the hook is not
    // ready for use until Init has returned true.
    bool Init() override;
    void UpdateUserInfo() override;
    void onEnter() override;

    // Each controller getter comes as a const and a non-const virtual. A subclass has to override
    // both: overriding one hides the other name in that subclass, and calls through the base would
    // still reach the old version. The result is a counted reference, so a caller may keep the
    // controller longer than the scene.
    virtual Poco::AutoPtr<controller::CLobbyControllerAbstract> GetLobbyController() const;
    virtual Poco::AutoPtr<controller::CLobbyControllerAbstract> GetLobbyController();
    virtual Poco::AutoPtr<controller::CProfileControllerAbstract> GetProfileController() const;
    virtual Poco::AutoPtr<controller::CProfileControllerAbstract> GetProfileController();
    virtual Poco::AutoPtr<controller::CSocietyControllerAbstract> GetSocietyController() const;
    virtual Poco::AutoPtr<controller::CSocietyControllerAbstract> GetSocietyController();
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer() const { return m_pCommonMenuLayer; }
    // Marked override, so code that holds only a base of this scene can reach the menu bar too;
    // the const version above is a separate virtual.
    CCommonMenuLayerAbstract* GetCommonMenuLayer() override { return m_pCommonMenuLayer; }
    virtual CMainMenuCointainerLayerAbstract* GetMainMenuCointainerLayer() const { return m_pContainer; }
    virtual CMainMenuCointainerLayerAbstract* GetMainMenuCointainerLayer() { return m_pContainer; }
    // The layer getters lend the scene's pointers without adding a reference, so a caller that
    // wants to keep a layer beyond the scene must retain it.
    engine::Layer* GetContentLayer() const { return m_pContentLayer; }
    CProfileMenuLayerAbstract* GetProfileMenuLayer() const { return m_pProfileMenuLayer; }
    CRoomSelectLayerAbstract* GetRoomSelectLayer() const { return m_pRoomSelectLayer; }
    CCommonChatFooterLayerAbstract* GetChatFooterLayer() const { return m_pChatFooterLayer; }

    void OnUpdated() override;
    // Together with ChangeToLobbyLayer this is how a controller switches the content through the
    // handler interface, without touching the layers itself.
    void ChangeToMainMenuLayer() override;
    void ChangeToLobbyLayer(int mode) override;
    void ChangeToRewardCenterScene() override;
    void RefreshUserList(Poco::SharedPtr<std::vector<storage::CSociety>> users) override;
    void RefreshMhourTimer(Poco::SharedPtr<storage::CUserMhourBonus> bonus, long serverTime) override;
    void RefreshShopPromotion(CPromoInfoListPtr promotions, long clientTsDelay) override;
    void RefreshUserFriendCnt() override;
    void RefreshRoomList() override;
    virtual void SetLobbyControllerSliding(const bool& sliding);

    // Receives layout nodes by member name. The result tells whether the name was taken, so a
    // subclass that adds names should pass the rest on to this version.
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // The Create methods are virtual, so they must not be called from the constructor: at that
    // point a subclass override would not be reached.
    virtual Poco::AutoPtr<controller::CLobbyControllerAbstract> CreateLobbyController();
    virtual Poco::AutoPtr<controller::CProfileControllerAbstract> CreateProfileController();
    virtual Poco::AutoPtr<controller::CSocietyControllerAbstract> CreateSocietyController();
    virtual CMainMenuCointainerLayerAbstract* CreateMainMenuCointainerLayer();
    virtual CRoomSelectLayerAbstract* CreateRoomSelectLayer(int mode);
    virtual CCommonChatFooterLayerAbstract* CreateChatFooterLayer();
    virtual CProfileMenuLayerAbstract* CreateProfileMenuLayer();
    virtual CCommonMenuLayerAbstract* CreateCommonMenuLayer();

private:
    // Keeps one reference on a layer built in code and adds it to the scene.
    template <class T> void Adopt(T*& member, T* layer);

    // Raw pointers carry no count of their own, so a reference taken through Adopt has to be given
    // back explicitly.
    engine::Layer* m_pContentLayer;
    CProfileMenuLayerAbstract* m_pProfileMenuLayer;
    CMainMenuCointainerLayerAbstract* m_pContainer;
    CRoomSelectLayerAbstract* m_pRoomSelectLayer;
    CCommonMenuLayerAbstract* m_pCommonMenuLayer;
    CCommonChatFooterLayerAbstract* m_pChatFooterLayer;
    // These members are released after the destructor body, in reverse order of declaration:
    // society, profile, lobby. The body can therefore still use all three controllers.
    Poco::AutoPtr<controller::CLobbyControllerAbstract> m_spLobbyController;
    Poco::AutoPtr<controller::CProfileControllerAbstract> m_spProfileController;
    Poco::AutoPtr<controller::CSocietyControllerAbstract> m_spSocietyController;
};

// The default main menu scene of the start-up road: CMainMenuSceneAbstract::scene().
engine::Scene* CreateMainMenuScene();

} // namespace ui
} // namespace QVTemplate
