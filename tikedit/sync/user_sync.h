#pragma once

#include "sync/sync_control.h"

#include <QStringList>

class Connection;

// The columns the user synchronisation copies, in order.
inline const QStringList kUserColumns = { QStringLiteral("username"), QStringLiteral("userpass"),
    QStringLiteral("timu"), QStringLiteral("allt"), QStringLiteral("alltmd5"),
    QStringLiteral("alltshow"), QStringLiteral("allt5"), QStringLiteral("zifubao"),
    QStringLiteral("flist"), QStringLiteral("computercode"), QStringLiteral("myface"),
    QStringLiteral("myface1"), QStringLiteral("myfriend"), QStringLiteral("stime"),
    QStringLiteral("comefrom"), QStringLiteral("phone1"), QStringLiteral("phone2"),
    QStringLiteral("weixin"), QStringLiteral("qq"), QStringLiteral("email"), QStringLiteral("exp"),
    QStringLiteral("facebook"), QStringLiteral("school"), QStringLiteral("banji"),
    QStringLiteral("intro"), QStringLiteral("tuijianren"), QStringLiteral("buymoney"),
    QStringLiteral("gmoney") };

// Command1: the four passes over users, one after another, each seeing what the one before
// wrote: create on the right what only the left has, create on the left what only the right
// has, then carry the row with the later stime to the other side, left to right first. Names
// match exactly; among rows of one name in a source the first one read counts; a NULL stime is
// never later; times are compared at the precision both servers keep (the millisecond, or SQL
// Server datetime's 1/300 s when either side is SQL Server), so a pair copied once compares
// equal on every later run.
PassOutcome syncUsers(Connection &left, Connection &right, const SyncControl &control);
