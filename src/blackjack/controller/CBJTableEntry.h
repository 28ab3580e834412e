#pragma once
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJRoom.h"

#include <Poco/AutoPtr.h>

#include <string>

namespace QVTemplate
{
namespace task
{
class ITaskHandler;
}
namespace storage
{
class CActionGameGetTable;
class CActionGameJoin;
} // namespace storage
} // namespace QVTemplate

namespace blackjack
{
namespace ui
{
class CBJInGameScene;
}
namespace controller
{
class IBJBlackJackControllerListener;

// The road into a table that the game's screens share: the loading overlay, the table scene
// prepared off screen and held here until the join shows it or a failure drops it.
class CBJTableEntry
{
public:
    // Completions a screen posts to itself after a failed entry. The entry has let go of its
    // scene already when they come: the next pick may be under way.
    static constexpr int kOpGetTableFailed = 3000;
    static constexpr int kOpJoinFailed = 3001;

    CBJTableEntry();
    ~CBJTableEntry();
    CBJTableEntry(const CBJTableEntry&) = delete;
    CBJTableEntry& operator=(const CBJTableEntry&) = delete;

    // Where the room lookup writes its two lines: the console, or the logger at error level.
    enum ERoomLog
    {
        eROOMLOG_CONSOLE,
        eROOMLOG_LOGGER,
    };
    // The blackjack room of that id in the stored room list; found tells whether it was there
    // (a default room otherwise).
    static Poco::AutoPtr<storage::CBJRoom> FindRoom(long long roomId, bool* found = nullptr,
                                                    ERoomLog log = eROOMLOG_CONSOLE);
    // A reply succeeded: a code of 0 or more and no error text.
    static bool Succeeded(int code, const std::string& errMsg) { return code >= 0 && errMsg.empty(); }
    // The "Error" popup at once over what is open, and the overlay off.
    static void ShowError(const std::string& message);

    // Overlay, a new table scene, EnterGame on it. An entry already under way is left alone.
    bool Start(const Poco::AutoPtr<storage::CBJRoom>& room, storage::ETableMode mode,
               IBJBlackJackControllerListener* listener, long long tableId);
    // The join succeeded: the prepared scene replaces the running one.
    void Show();
    // Posts the failure completion to the handler through the core's message manager.
    static void PostFailure(QVTemplate::task::ITaskHandler* handler, int code, int operation);
    // The table's two replies, as every screen reads them: false on a failure, whose "Error"
    // popup is shown, the overlay removed, the prepared scene let go and 3000 or 3001 posted to
    // the handler. A join that succeeded shows the prepared scene.
    bool OnGetTable(QVTemplate::task::ITaskHandler* handler, int code,
                    const QVTemplate::storage::CActionGameGetTable* action);
    bool OnJoinGame(QVTemplate::task::ITaskHandler* handler, int code, const QVTemplate::storage::CActionGameJoin* action);
    // Releases the prepared scene, if any.
    void Drop();
    // True for a failure completion of an entry (3000 or 3001), which needs nothing more.
    bool DropOnFailure(int operation);

    bool IsPrepared() const { return m_pScene != nullptr; }
    ui::CBJInGameScene* GetScene() const { return m_pScene; }

private:
    // The prepared scene, no longer the entry's nor telling this entry's listener; null when none.
    ui::CBJInGameScene* Detach();
    // A failed entry's scene: released once the frame is over.
    void LetGo();

    ui::CBJInGameScene* m_pScene;
    IBJBlackJackControllerListener* m_pListener;
};

} // namespace controller
} // namespace blackjack
