#pragma once

#include <QString>

// The keyid check constant of the website the tests start.
inline const QString kTestKeyidConstant = QStringLiteral("5064");

// The keyid of now, offsetSeconds away, made with constant.
QString currentKeyid(int offsetSeconds = 0, const QString &constant = kTestKeyidConstant);

// A keyid from about offsetSeconds away that no second within the site's tolerance shares. The
// seed joins minute and second without a separator ("2"+"13" and "21"+"3"), so some stale
// values equal a current one; those are skipped to keep the expectation certain.
QString rejectedKeyid(int offsetSeconds);
