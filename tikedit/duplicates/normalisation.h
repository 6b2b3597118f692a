#pragma once

#include "duplicates/question_text.h"

#include <QString>

// A text as re-typed copies share it: full-width forms half-width (NFKC), the Chinese
// punctuation marks folded into their ASCII class (，、→ , 。→ . ；→ ; ：→ : （）→ () ‘’→ '
// “”→ "), white space removed, runs of underscores (blanks to fill in) one underscore, and the
// case of Latin words folded. Letters that may be a chemical formula or an element keep their
// case: a run of letters folds only when it is all one case, or a capitalised word of three
// letters or more ("Co" and "CO", "NaCl" and "NACL" stay apart). Digits, units and every other
// character stay as they are, so a question that differs in a number stays different.
QString normalisedText(const QString &text);

// The question stem, options and answer normalised: the stem also loses a leading question
// number ("12." "3、" "(4)" "第5题") and has its answer bracket emptied ("( B )" and "(√)" become
// "()"); each option loses a leading option marker ("A." "B、" "(C)"). See NormalisedQuestion
// for how options and answer are compared.
NormalisedQuestion normalisedQuestion(const QuestionText &question);
