/*
 * Declares a player's profile as a record of fields, with the seat held by value as a nested
 * CPlaying, so the seat lives and is copied with the profile. CPlayerPtr lets several holders
 * share one profile.
 */
#pragma once
#include <string>
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/game/CPlaying.h"

namespace QVTemplate { namespace storage {

// The profile of any player as the game server reports it.
class CPlayer
{
public:
    virtual ~CPlayer() = default;
    // QV_RECORD_FIELD reaches this header through CPlaying.h, so that include must stay.
    QV_RECORD_FIELD(long long, Pid, 0)
    QV_RECORD_FIELD(std::string, Fbid)
    QV_RECORD_FIELD(std::string, PicFbid)
    QV_RECORD_FIELD(bool, PicFile, false)
    QV_RECORD_FIELD(std::string, Name)
    QV_RECORD_FIELD(std::string, Title)
    QV_RECORD_FIELD(int, Lvl, 0)
    QV_RECORD_FIELD(long long, Exp, 0)
    QV_RECORD_FIELD(long long, Gold, 0)
    QV_RECORD_FIELD(long long, Chip, 0)
    QV_RECORD_FIELD(int, Ticket, 0)
    QV_RECORD_FIELD(int, Like, 0)
    QV_RECORD_FIELD(int, Vip, 0)
    QV_RECORD_FIELD(double, LastLogin, 0.0)
    QV_RECORD_FIELD(CPlaying, Playing)
    QV_RECORD_FIELD(bool, OnlineStatus, false)
};

typedef Poco::SharedPtr<CPlayer> CPlayerPtr;

}} // namespace QVTemplate::storage
