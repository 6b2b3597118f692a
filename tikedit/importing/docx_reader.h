#pragma once

#include "data/result.h"
#include "importing/paper_question.h"

#include <QByteArray>

// The paragraphs of a Word document (.docx) as lines: a line break inside a paragraph starts a
// new line, a table row is one line with its cells joined by tabs, and every embedded picture
// (DrawingML or VML) becomes a kPicturePlace in the text where it sits. A file that is not a
// readable .docx is an error that says so.
Result<PaperDocument> readDocx(const QByteArray &bytes);
