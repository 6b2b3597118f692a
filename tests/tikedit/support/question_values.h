#pragma once

#include <QVariant>
#include <QVariantList>

// A question row in the 27 columns the question passes copy (kQuestionColumns, in that order):
// bank, text and type given, the pictures NULL, the rest filled.
QVariantList questionValues(const QVariant &bank, const QVariant &text, const QVariant &type);
