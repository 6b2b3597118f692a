#pragma once

#include <QString>

#include <optional>

// The account name reserved for a local-only session; it can never be registered.
inline const QString kLocalAccountName = QStringLiteral("丙丁");

// Longest accepted account name, in UTF-16 units.
inline constexpr int kMaxNameLength = 32;

// The name box filter: removes quotation marks, most punctuation and CR LF pairs; letters of
// any script, digits, spaces, ".", "'", "|", "-" and "_" stay.
QString filterName(const QString &name);

// The first login check that fails, as its message; std::nullopt when the name and password
// may be sent. Control characters (NUL, tab, CR, LF …) and the Unicode line and paragraph
// separators count as illegal characters.
std::optional<QString> loginCheckFailure(const QString &name, const QString &password);

// The first registration check that fails, as its message. Registration refuses every
// character login refuses (a space, "%", "#" … included), so every account can sign in, and
// every character the name box filter removes, so every account can be typed in.
std::optional<QString> registrationCheckFailure(const QString &name, const QString &password);

// Whether c may stand in an account name: neither refused by login nor removed by the name box
// filter.
bool canBeInName(QChar c);

// True when name equals one entry of adminlist, split at "|", ",", "，", ";", "；" and white
// space. An empty name is never an administrator.
bool isAdministrator(const QString &name, const QString &adminlist);
