/*
 * Counts the holders of a room, starting at 1 for its creator, and deletes the room when the last
 * one releases it.
 */
#include "QVTemplate/storage/model/game/CGameRoom.h"

namespace QVTemplate {
namespace storage {

CGameRoom::CGameRoom() : m_iRefCount(1) {}
CGameRoom::~CGameRoom() {}

int CGameRoom::duplicate()
{
    return ++m_iRefCount;
}

int CGameRoom::release()
{
    // The local copy is needed because m_iRefCount must not be read after delete this.
    int n = --m_iRefCount;
    if (n == 0)
        delete this;
    return n;
}

} // namespace storage
} // namespace QVTemplate
