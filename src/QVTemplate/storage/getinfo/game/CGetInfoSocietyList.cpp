/*
 * Reads the on-line players from an array reply into a list of values.
 */
#include "QVTemplate/storage/getinfo/game/CGetInfoSocietyList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoSocietyList::ProcessResponse(Json::Value& member)
{
    // A reply that fails the list check still counts as processed; the list stays as it was.
    if (!IsListReply(member, eLISTCHECK_REPORT))
        return true;
    for (const Json::Value& element : member)
    {
        // An element without an id is dropped alone; the rest are still read.
        if (!element.isMember("pid"))
        {
            WriteLine("%s:%s:%d: response has no rid");
            continue;
        }
        // Made anew for each element, so a field set only when present cannot carry over from the
        // previous player.
        CSociety society;
        TRecordReader<CSociety>(element, society)
            .Int64("pid", &CSociety::SetPid)
            .String("name", &CSociety::SetName)
            .StringIfSet("fbid", &CSociety::SetFbid)
            .StringIfSet("pic_fbid", &CSociety::SetPicFbid)
            .Bool("pic_file", &CSociety::SetPicFile)
            .Int("vip", &CSociety::SetVipTier)
            .Playing(&CSociety::SetPlaying);
        m_pSocietyList->push_back(society);
    }
    return true;
}

}} // namespace QVTemplate::storage
