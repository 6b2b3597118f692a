#include "plain_text_boxes.h"

#include "authoring/pasted_question_parser.h"

#include <QPlainTextEdit>

QString boxText(const QPlainTextEdit *box)
{
    return normalizeLineBreaks(box->toPlainText());
}

void setBoxText(QPlainTextEdit *box, const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (box->toPlainText() != plain)
        box->setPlainText(plain);
}
