#pragma once

#include "data/result.h"
#include "data/text_codec.h"
#include "importing/paper_question.h"

#include <QString>

// The lines of a text, as a document without pictures.
PaperDocument textDocument(const QString &text);

// The paper in the file: a .docx as a Word document, an old .doc or .wps refused with the advice
// to save it as .docx, any other file as text (see decodeTextPaper). A missing, unreadable or
// undecodable file is an error naming the file.
Result<PaperDocument> loadPaperDocument(
    const QString &path, const QString &codePage = kDefaultAnsiCodePage);
