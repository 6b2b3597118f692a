#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Word's automatic list numbers, which are not in the document's text: a paragraph that names a
// list (w:numPr, directly or through its style) shows the number Word counts for it. Counters run
// per list definition and level: a deeper level restarts when a shallower one counts on, and a
// list instance with a start override starts again.
class DocxNumbering
{
public:
    // numbering.xml and styles.xml of the package; either may be empty.
    DocxNumbering(const QByteArray &numberingXml, const QByteArray &stylesXml);

    // The text Word shows before a paragraph of list numId at level, as counted so far ("3．",
    // "B.", "（二）"), with a blank after it; empty for a bullet or an unknown list.
    QString next(int numId, int level);

    // The list a paragraph style gives its paragraphs: numId (0 when none) and level.
    std::pair<int, int> ofStyle(const QString &styleId) const;

private:
    struct Level
    {
        int start = 1;
        QString format = QStringLiteral("decimal");
        QString text = QStringLiteral("%1.");
    };
    struct Instance
    {
        int abstractId = -1;
        QHash<int, int> startOverrides;
        QHash<int, Level> levelOverrides;
    };

    const Level *level(int numId, int level) const;

    QHash<int, QHash<int, Level>> m_abstract;
    QHash<int, Instance> m_instances;
    QHash<QString, std::pair<int, int>> m_styles;
    // The count so far per list definition and level.
    QHash<int, QHash<int, int>> m_counts;
    QHash<int, bool> m_started; // instances with an override seen once
};
