/*
 * Builds and tears down the view side of a table: joins it to the table controller and the message
 * registry, owns the animation queue and funnels steps into it. The constructor hands the
 * controller a counted holder of this object, while m_spController points back, so Shutdown has to
 * drop that pointer to undo this side of the cycle. The queue becomes a child of the first view
 * set, and the destructor leaves the registry before it lets the queue go.
 */
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/CBJInGameViewControllerPrivate.h"

namespace blackjack
{
namespace ui
{

CBJInGameViewController::CBJInGameViewController() : CBJInGameViewController(ControllerPtr()) {}

CBJInGameViewController::CBJInGameViewController(const ControllerPtr& controller)
    : m_counter(1), m_pView(nullptr), m_pAnimationQueue(nullptr), m_pPendingScene(nullptr),
      m_bFirstInsuranceResult(true), m_bShutdown(false)
{
    m_pAnimationQueue = CBJAnimationQueue::Create();
    // This object's own hold, paired with the release in the destructor; it keeps the queue alive
    // when there is no view or the view drops it.
    m_pAnimationQueue->retain();
    m_spController = controller;
    if (!m_spController.isNull())
    {
        // The count already stands at 1 here, so a temporary holder going away inside the
        // constructor takes it from 2 back to 1 and not to 0, which would delete a half-built
        // object.
        m_spController->SetViewController(Self());
        storage::CBJGameInfoPtr live = m_spController->GetGameInfo();
        if (!live.isNull())
            m_spGameInfo = live->Clone();
    }
    // Without a controller, or with one that has no table, an empty record keeps m_spGameInfo
    // non-null after construction.
    if (m_spGameInfo.isNull())
        m_spGameInfo = new storage::CBJGameInfo();
    Register();
}

void CBJInGameViewController::Register()
{
    if (auto messages = Messages())
    {
        messages->RegServerHandler(this);
        messages->RegTaskHandler(this);
    }
}

CBJInGameViewController::~CBJInGameViewController()
{
    // The chatroom is reference counted and may outlive this object, so its way back is cut first.
    if (!m_spChatroom.isNull())
        m_spChatroom->SetChatroomListener(nullptr);
    if (auto messages = Messages())
    {
        messages->UnRegServerHandler(this);
        messages->UnRegTaskHandler(this);
    }
    if (m_pAnimationQueue)
    {
        m_pAnimationQueue->Shutdown();
        if (m_pAnimationQueue->getParent())
            m_pAnimationQueue->removeFromParent();
        m_pAnimationQueue->release();
        m_pAnimationQueue = nullptr;
    }
    if (m_pPendingScene)
        m_pPendingScene->release();
    m_spActivePlayer = nullptr;
    m_pView = nullptr;
    m_spGameInfo = nullptr;
    m_spController = nullptr;
}

void CBJInGameViewController::duplicate()
{
    ++m_counter;
}

void CBJInGameViewController::release()
{
    if (--m_counter == 0)
        delete this;
}

CBJInGameViewControllerPtr CBJInGameViewController::Self()
{
    return CBJInGameViewControllerPtr(this, true);
}

void CBJInGameViewController::SetParentName(const char* name)
{
    m_strParentName = name ? name : "";
}

void CBJInGameViewController::SetGameInfo(const storage::CBJGameInfoPtr& gameInfo)
{
    m_spGameInfo = gameInfo;
}

storage::CBJGameInfoPtr CBJInGameViewController::GetGameInfo() const
{
    return m_spGameInfo;
}

storage::CBJGameInfoPtr CBJInGameViewController::GetGameInfo()
{
    return m_spGameInfo;
}

void CBJInGameViewController::SetActivePlayer(const PlayerPtr& player)
{
    m_spActivePlayer = player;
}

CBJAnimationQueue* CBJInGameViewController::GetAnimationQueue() const
{
    return m_pAnimationQueue;
}

CBJAnimationQueue* CBJInGameViewController::GetAnimationQueue()
{
    return m_pAnimationQueue;
}

void CBJInGameViewController::SetInGameView(CBJInGameView* view)
{
    m_pView = view;
    // Passing null clears only m_pView. A queue that already has a parent stays there, even when
    // another view is set.
    if (m_pView && m_pAnimationQueue && !m_pAnimationQueue->getParent())
        m_pView->addChild(m_pAnimationQueue);
}

CBJInGameView* CBJInGameViewController::GetInGameView()
{
    return m_pView;
}

void CBJInGameViewController::PushAction(CBJAnimation* step)
{
    // Goes through the virtual getter, so a subclass can redirect these steps; PushAnimation uses
    // the member directly.
    if (CBJAnimationQueue* queue = GetAnimationQueue())
        queue->Push(step);
}

void CBJInGameViewController::PushAnimation(CBJAnimation* step)
{
    if (m_pAnimationQueue)
        m_pAnimationQueue->Push(step);
}

void CBJInGameViewController::PushAction(const std::function<void()>& call)
{
    struct Call : CBJAnimation
    {
        std::function<void()> f;
        bool Run(CBJAnimationQueue*) override
        {
            if (f)
                f();
            return false;
        }
    };
    auto* step = new Call();
    step->f = call;
    step->autorelease();
    PushAction(step);
}

void CBJInGameViewController::FlushAllAnimation()
{
    if (m_pAnimationQueue)
        m_pAnimationQueue->FlushAll();
}

void CBJInGameViewController::Shutdown()
{
    // A repeated call does nothing here, but the destructor calls Shutdown on the queue again, so
    // the queue has to accept that twice.
    if (m_bShutdown)
        return;
    if (m_pAnimationQueue)
        m_pAnimationQueue->Shutdown();
    m_spController = nullptr;
    m_bShutdown = true;
}

} // namespace ui
} // namespace blackjack
