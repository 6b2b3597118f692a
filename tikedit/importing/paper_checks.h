#pragma once

#include "importing/paper_question.h"

#include <QList>

// The warnings a question earns on its own, written anew after every change of its cells: no
// answer; an answer letter without its option; fewer than two options or more than six for a
// choice question; several letters for a 单选题. Warnings about pictures, duplicates and the
// server stay as they were.
void checkQuestion(PaperQuestion &question);

// Marks every question that repeats an earlier one of the paper (the same question text as the
// submit stores it, the same options and the same answer) as a duplicate, and clears the mark
// from the others.
void markDuplicates(QList<PaperQuestion> &questions);
