#pragma once

#include <QString>
#include <QXmlStreamReader>

// The formula whose m:oMath start element xml stands on, as linear text, the reader left on its
// end element: superscripts and subscripts as Unicode where every character has one ("x²",
// "H₂O"), else "^" and "_" with brackets around more than one character ("e^(iπ)"); fractions
// as "a/b" with brackets where a side is more than one term ("(a+b)/2"); radicals as "√x",
// "∛(x+1)"; sums, products and integrals with their limits ("∑_(i=1)^n i"); delimiters as
// written; matrices as "[a, b; c, d]"; equation arrays one row after the other with "; ".
QString ommlText(QXmlStreamReader &xml);

// Text written raised (super) or lowered: as Unicode superscripts or subscripts where every
// character has one, else after "^" or "_", in brackets when it is more than one character.
QString scriptedText(const QString &text, bool super);
