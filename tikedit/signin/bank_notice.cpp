#include "signin/bank_notice.h"

#include "data/settings.h"
#include "data/website_send.h"
#include "signin/keyid.h"
#include "signin/run_variables.h"
#include "signin/utf8_encode.h"

QString bankNoticeRequest(const QString &username, const QString &userpass,
    const QString &keyidValue, const QString &bank)
{
    return QStringLiteral("/ag2/addmantype.asp?username=") + encodeQueryValue(username)
        + QStringLiteral("&userpass=") + encodeQueryValue(userpass) + QStringLiteral("&keyid=")
        + keyidValue + QStringLiteral("&mantype=") + encodeQueryValue(bank);
}

void sendBankNotice(
    const Settings &settings, const RunVariables &run, const QString &bank, const QDateTime &now)
{
    if (run.localOnly)
        return;
    sendWithoutReply(settings,
        bankNoticeRequest(run.username, run.userpass, keyid(now, settings.keyidConstant), bank));
}
