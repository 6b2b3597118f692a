#include "signin/name_rules.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

const QString kFilteredCharacters = QStringLiteral(
    "\u2018\u2019\u201C\u201D\",\uFF0C:~!#\uFFE5$%^&*()=+\\/?\uFF1F[{\uFF5B]};><\u300A\u300B`");

const QString kLoginForbidden = QStringLiteral(",=+()~'!:[]{}/?.<>%#^&*\\ ");

const QString kIllegalNameMessage
    = QStringLiteral("【错误，名字含有非法字符，请修改登录名字....】");
const QString kLongNameMessage = QStringLiteral("【名字不能太长】请填写登录名字，建议用真名。");
const QString kEmptyPasswordMessage = QStringLiteral("【密码不能为空值】请填写登录密码。");

bool containsAny(const QString &text, const QString &characters)
{
    for (const QChar c : characters) {
        if (text.contains(c))
            return true;
    }
    return false;
}

// NUL, tab, CR, LF and the other control characters, and the Unicode line and paragraph
// separators: a name holding one is cut short or split into lines by the programs and files it
// passes through.
bool breaksNames(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

bool containsControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), breaksNames);
}

} // namespace

QString filterName(const QString &name)
{
    QString cleaned = name;
    for (const QChar c : kFilteredCharacters)
        cleaned.remove(c);
    // Last, so that a pair split by a removed character goes too.
    cleaned.remove(QStringLiteral("\r\n"));
    return cleaned;
}

std::optional<QString> loginCheckFailure(const QString &name, const QString &password)
{
    if (name.isEmpty())
        return QStringLiteral("【用户名不能为空！】");
    if (password.isEmpty())
        return kEmptyPasswordMessage;
    if (name.contains(QLatin1Char('|')))
        return QStringLiteral("【名字有非法字条】请重新填写登录名。");
    if (name.size() > kMaxNameLength)
        return kLongNameMessage;
    if (containsAny(name, kLoginForbidden) || containsControl(name))
        return kIllegalNameMessage;
    return std::nullopt;
}

std::optional<QString> registrationCheckFailure(const QString &name, const QString &password)
{
    if (name == kLocalAccountName)
        return QStringLiteral("【名字错误】系统保留文字，不能注册为账号。");
    if (name.isEmpty())
        return QStringLiteral("【名字不能为空值】请填写登录名字，建议用真名。");
    if (name.size() > kMaxNameLength)
        return kLongNameMessage;
    if (password.isEmpty())
        return kEmptyPasswordMessage;
    // Every character login refuses, so no account is made that can never sign in, and every
    // character the name box removes, so every account can be typed there.
    if (!std::all_of(name.cbegin(), name.cend(), canBeInName))
        return kIllegalNameMessage;
    return std::nullopt;
}

bool canBeInName(QChar c)
{
    return !breaksNames(c) && c != QLatin1Char('|') && !kLoginForbidden.contains(c)
        && !kFilteredCharacters.contains(c);
}

bool isAdministrator(const QString &name, const QString &adminlist)
{
    if (name.isEmpty())
        return false;
    static const QRegularExpression separators(QStringLiteral("[|,\uFF0C;\uFF1B\\s]+"));
    return adminlist.split(separators, Qt::SkipEmptyParts).contains(name);
}
