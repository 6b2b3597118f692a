#pragma once

#include <QList>
#include <QString>

class ServerSession;
struct Settings;

// Rows just written to the server whose local twins could not be written.
struct ServerRows
{
    QString table; // timu or alltype
    QList<qint64> ids;
    QString what; // how the message names them: "这道题", "这一批题目", "题库"
};

// Every write of a pair puts the server row in first, so a local failure leaves a server row
// without its twin: this deletes it again (one statement, through the session that wrote it)
// and returns the sentence that ends the failure message, either that the rows are gone from
// both sides or, when the delete fails too, which rows an administrator must delete by hand.
QString withdrawServerRows(ServerSession &session, const Settings &settings, const QString &address,
    const ServerRows &rows);
