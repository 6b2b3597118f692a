#pragma once

#include <QDateTime>
#include <QString>

struct RunVariables;
struct Settings;

// The website's bank notice: "/ag2/addmantype.asp?username=…&userpass=…&keyid=…&mantype=…",
// every value in its query form. The website takes note of the bank; nobody reads the reply.
QString bankNoticeRequest(const QString &username, const QString &userpass,
    const QString &keyidValue, const QString &bank);

// Sends the notice for bank with the run's account and a keyid of now, without waiting for the
// reply (it leaves before the caller's next step). A local-only session sends nothing.
void sendBankNotice(const Settings &settings, const RunVariables &run, const QString &bank,
    const QDateTime &now = QDateTime::currentDateTime());
