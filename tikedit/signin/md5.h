#pragma once

#include "data/text_codec.h"

#include <QString>

// Digest of a text as stored in users.userpass and mixed into keyid. Character codes come from
// the ANSI code page (GBK) one character at a time, so texts with double-byte characters give
// different digests from the MD5 of their GBK bytes; existing stored digests depend on that.
// form 32 gives the 32 lowercase hexadecimal digits; any other form gives the middle 16.
// codePage is the settings' ANSI code page.
QString md5(const QString &text, int form = 32, const QString &codePage = kDefaultAnsiCodePage);
