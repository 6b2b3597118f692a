#include "secret_mask.h"

#include <QRegularExpression>

QString maskSecrets(const QString &text)
{
    // A braced value ends at a "}" that is not doubled; an unbraced one at ";".
    static const QRegularExpression secret(
        QStringLiteral("(\\b\\w*(?:PWD|PASSWORD)\\w*\\s*=\\s*)(\\{(?:\\}\\}|[^}])*\\}|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(secret, QStringLiteral("\\1***"));
    return masked;
}
