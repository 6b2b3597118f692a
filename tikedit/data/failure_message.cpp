#include "data/failure_message.h"

QString failureMessage(const QString &what, const Error &error)
{
    QString text = QStringLiteral("【错误】%1时出错（错误码:%2）。")
                       .arg(what, errorNumberText(error.number));
    if (!error.message.trimmed().isEmpty())
        text += QStringLiteral("\n详细信息：") + error.message.trimmed();
    return text;
}
