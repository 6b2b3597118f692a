#pragma once

#include <QDateTime>
#include <QString>

class Interaction;
class ServerSession;
struct RunVariables;
struct Settings;

enum class BankCreationEnd {
    Declined, // the user answered No; nothing sent or written
    Refused, // empty name; nothing sent or written
    Exists, // the server has the bank; nothing written
    Created, // the rows are written and the success message shown
    Failed, // reported; nothing written (or a stray server row was named)
};

struct BankCreation
{
    BankCreationEnd end = BankCreationEnd::Declined;
    QString download; // the server address chosen from the server box ("" when not chosen)
};

// "创建": after a Yes, sends the website notice and, unless the server already has a bank of
// that exact name, adds it to the server and (when missing there) to the local database, the
// server row first. If the local row fails the server row is deleted again, so a retry works.
// A local-only session writes the local database only and says so. session: the window's kept
// server connection; nullptr opens one for this creation only.
BankCreation createBank(const QString &bankBox, const QString &serverBox, const Settings &settings,
    const RunVariables &run, Interaction &interaction, ServerSession *session = nullptr,
    const QDateTime &now = QDateTime::currentDateTime());
