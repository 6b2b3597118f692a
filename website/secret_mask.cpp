#include "secret_mask.h"

#include <QRegularExpression>

QString maskSecrets(const QString &text)
{
    // A braced value ends at a "}" that is not doubled; an unbraced one at ";". userpass is the
    // key of a password digest in the site's queries.
    static const QRegularExpression secret(
        QStringLiteral(
            "(\\b\\w*(?:PWD|PASSWORD|USERPASS)\\w*\\s*=\\s*)(\\{(?:\\}\\}|[^}])*\\}|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(secret, QStringLiteral("\\1***"));
    return masked;
}
