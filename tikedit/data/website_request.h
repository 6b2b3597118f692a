#pragma once

#include <QString>
#include <QUrl>

class QNetworkReply;

// The address of pathAndQuery on the website at baseUrl (blanks and trailing "/" dropped), or
// an empty url when that is not an http or https address with a host: nothing goes there.
QUrl websiteUrl(const QString &baseUrl, const QString &pathAndQuery);

// What a wait for a reply waits for, besides its time running out.
enum class ReplyWait {
    Finished, // the whole reply is in (or the transfer failed)
    Sent, // the request has been written to the network
};

// Waits until the reply reaches until or milliseconds pass. Events keep flowing (windows
// repaint) but user input waits, so no other command can start in between.
void waitForReply(QNetworkReply &reply, ReplyWait until, int milliseconds);
