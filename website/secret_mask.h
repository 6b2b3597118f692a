#pragma once

#include <QString>

// The text with the value of every password attribute of a connection string replaced by
// "***": any key holding PWD, PASSWORD or USERPASS (any case, such as PWD, Password,
// SSLPASSWORD, and userpass, the digest of the site's queries), its
// value braced ("{a;b}}c}", the ODBC form for values with ";" or braces) or not. For every
// message that may show a template, a filled connection string or a driver's error text.
QString maskSecrets(const QString &text);
