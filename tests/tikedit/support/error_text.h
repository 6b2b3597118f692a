#pragma once

#include "data/result.h"

#include <QString>

// The error's text for a failed check's message; empty when the result holds a value:
//     QVERIFY2(read.ok(), qPrintable(errorText(read)));
template <typename T> QString errorText(const Result<T> &result)
{
    return result.ok() ? QString() : result.error().message;
}
