#include "importing/omml_text.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kMathNs
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/math");

struct Node
{
    QString name; // local name in the math namespace; empty for text
    QString value; // m:val of a property element, or the text
    std::vector<std::unique_ptr<Node>> children;

    const Node *child(QStringView wanted) const
    {
        for (const auto &c : children) {
            if (c->name == wanted)
                return c.get();
        }
        return nullptr;
    }
    // The m:val of the property wanted inside the properties element props ("m:chr" in m:naryPr).
    std::optional<QString> property(QStringView props, QStringView wanted) const
    {
        const Node *p = child(props);
        const Node *v = p ? p->child(wanted) : nullptr;
        if (!v)
            return std::nullopt;
        return v->value;
    }
};

std::unique_ptr<Node> readNode(QXmlStreamReader &xml)
{
    auto node = std::make_unique<Node>();
    node->name = xml.namespaceUri() == kMathNs ? xml.name().toString() : QString();
    node->value = xml.attributes().value(kMathNs, QLatin1String("val")).toString();
    // Word also puts plain runs (w:r, w:t) inside a formula.
    const bool text = xml.name() == u"t";
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            break;
        if (xml.isStartElement()) {
            auto c = readNode(xml);
            // Word's own run properties and the like are not part of the formula.
            if (!c->name.isEmpty() || !c->children.empty())
                node->children.push_back(std::move(c));
        } else if (xml.isCharacters() && text) {
            node->value += xml.text();
        }
    }
    if (text)
        node->name = QStringLiteral("t");
    return node;
}

// The full-width signs of Chinese typing have the same raised and lowered forms.
const QString kSuperFrom = QStringLiteral("0123456789+-−=()ni＋－");
const QString kSuperTo = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁻⁼⁽⁾ⁿⁱ⁺⁻");
const QString kSubFrom = QStringLiteral("0123456789+-−=()aeoxhklmnpst＋－");
const QString kSubTo = QStringLiteral("₀₁₂₃₄₅₆₇₈₉₊₋₋₌₍₎ₐₑₒₓₕₖₗₘₙₚₛₜ₊₋");

std::optional<QString> mapped(const QString &text, const QString &from, const QString &to)
{
    if (text.isEmpty())
        return std::nullopt;
    QString out;
    for (const QChar c : text) {
        const qsizetype at = from.indexOf(c);
        if (at < 0)
            return std::nullopt;
        out += to[at];
    }
    return out;
}

// One term: a character, a number, or something already in brackets; no bracket needed around it.
bool isAtom(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text.size() == 1)
        return true;
    const QChar first = text.front();
    const QChar last = text.back();
    if ((first == u'(' && last == u')') || (first == u'[' && last == u']')
        || (first == u'{' && last == u'}')) {
        // "(a)(b)" is two terms; only one bracket pair around the whole counts.
        int depth = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'(' || text[i] == u'[' || text[i] == u'{')
                ++depth;
            else if (text[i] == u')' || text[i] == u']' || text[i] == u'}')
                --depth;
            if (depth == 0 && i + 1 < text.size())
                return false;
        }
        return true;
    }
    // "10" and "2.5" are one term; "iπ" is two ("e^iπ" would read as e^i·π).
    bool number = true;
    for (const QChar c : text)
        number = number && (c.isDigit() || c == u'.');
    return number;
}

QString bracketed(const QString &text)
{
    return isAtom(text) ? text : u'(' + text + u')';
}

QString script(const QString &text, bool super)
{
    if (const auto unicode
        = super ? mapped(text, kSuperFrom, kSuperTo) : mapped(text, kSubFrom, kSubTo))
        return *unicode;
    return (super ? u'^' : u'_') + bracketed(text);
}

QString render(const Node *node);
QString matrixRows(const Node *node);

QString renderChildren(const Node *node)
{
    QString out;
    if (!node)
        return out;
    for (const auto &c : node->children)
        out += render(c.get());
    return out;
}

QString part(const Node *node, QStringView name)
{
    return renderChildren(node->child(name));
}

QString nary(const Node *node)
{
    const QString symbol = node->property(u"naryPr", u"chr").value_or(QStringLiteral("∫"));
    QString out = symbol;
    const QString sub = part(node, u"sub");
    const QString sup = part(node, u"sup");
    if (!sub.isEmpty())
        out += u'_' + bracketed(sub);
    if (!sup.isEmpty())
        out += u'^' + bracketed(sup);
    const QString body = part(node, u"e");
    return out + (sub.isEmpty() && sup.isEmpty() ? QString() : QStringLiteral(" ")) + body;
}

QString delimited(const Node *node)
{
    const QString open = node->property(u"dPr", u"begChr").value_or(QStringLiteral("("));
    const QString close = node->property(u"dPr", u"endChr").value_or(QStringLiteral(")"));
    const QString separator = node->property(u"dPr", u"sepChr").value_or(QStringLiteral("|"));
    QStringList parts;
    for (const auto &c : node->children) {
        if (c->name != u"e")
            continue;
        // A matrix in brackets is written once with them: "[1, 2; 3, 4]".
        if (c->children.size() == 1 && c->children.front()->name == u"m")
            parts << matrixRows(c->children.front().get());
        else
            parts << renderChildren(c.get());
    }
    return open + parts.join(separator) + close;
}

QString matrixRows(const Node *node)
{
    QStringList rows;
    for (const auto &row : node->children) {
        if (row->name != u"mr")
            continue;
        QStringList cells;
        for (const auto &cell : row->children) {
            if (cell->name == u"e")
                cells << renderChildren(cell.get());
        }
        rows << cells.join(QStringLiteral(", "));
    }
    return rows.join(QStringLiteral("; "));
}

QString matrix(const Node *node)
{
    return u'[' + matrixRows(node) + u']';
}

QString radical(const Node *node)
{
    const QString degree = part(node, u"deg");
    const QString body = bracketed(part(node, u"e"));
    if (degree.isEmpty() || degree == u"2")
        return u'√' + body;
    if (degree == u"3")
        return u'∛' + body;
    if (degree == u"4")
        return u'∜' + body;
    return script(degree, true) + u'√' + body;
}

QString accent(const Node *node)
{
    // Word's default accent is the circumflex; a bar or an arrow is written over the base.
    const QString mark = node->property(u"accPr", u"chr").value_or(QStringLiteral("\u0302"));
    const QString base = part(node, u"e");
    return base.size() == 1 ? base + mark : u'(' + base + u')' + mark;
}

QString render(const Node *node)
{
    const QString &name = node->name;
    if (name == u"t")
        return node->value;
    if (name == u"f") {
        const QString num = part(node, u"num");
        const QString den = part(node, u"den");
        return bracketed(num) + u'/' + bracketed(den);
    }
    if (name == u"sSup")
        return bracketed(part(node, u"e")) + script(part(node, u"sup"), true);
    if (name == u"sSub")
        return part(node, u"e") + script(part(node, u"sub"), false);
    if (name == u"sSubSup")
        return part(node, u"e") + script(part(node, u"sub"), false)
            + script(part(node, u"sup"), true);
    if (name == u"sPre")
        return script(part(node, u"sub"), false) + script(part(node, u"sup"), true)
            + part(node, u"e");
    if (name == u"rad")
        return radical(node);
    if (name == u"nary")
        return nary(node);
    if (name == u"d")
        return delimited(node);
    if (name == u"m")
        return matrix(node);
    if (name == u"func")
        return part(node, u"fName") + u' ' + part(node, u"e");
    if (name == u"acc")
        return accent(node);
    if (name == u"bar")
        return bracketed(part(node, u"e")) + QStringLiteral("\u0305");
    if (name == u"limLow")
        return part(node, u"e") + u'_' + bracketed(part(node, u"lim"));
    if (name == u"limUpp")
        return part(node, u"e") + u'^' + bracketed(part(node, u"lim"));
    if (name == u"eqArr") {
        QStringList rows;
        for (const auto &c : node->children) {
            if (c->name == u"e")
                rows << renderChildren(c.get());
        }
        return rows.join(QStringLiteral("; "));
    }
    if (name.endsWith(u"Pr") || name == u"ctrlPr")
        return {};
    // m:r, m:e, m:box, m:borderBox, m:groupChr, m:phant, m:oMath …: their contents in order.
    return renderChildren(node);
}

} // namespace

QString scriptedText(const QString &text, bool super)
{
    return script(text, super);
}

QString ommlText(QXmlStreamReader &xml)
{
    const std::unique_ptr<Node> root = readNode(xml);
    return render(root.get());
}
