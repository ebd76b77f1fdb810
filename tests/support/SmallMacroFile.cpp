/*
 * Builds small macro files for tests. macro(), menu() and separator() return <dict> text. The
 * constructor wraps the joined items in a ROOT dict inside <plist>, loads that into m_document and
 * reads m_tree from its root node. at() then finds nodes in that tree by slash-joined names.
 */
#include "support/SmallMacroFile.h"

#include <gtest/gtest.h>

namespace
{

QString pair(const QString& key, const QString& value)
{
    // Only the value is escaped, so a content holding & or < stays well-formed XML. The keys are
    // fixed literals from this file.
    return QStringLiteral("<key>%1</key><string>%2</string>").arg(key, value.toHtmlEscaped());
}

} // namespace

QString SmallMacroFile::macro(const QString& name, const QString& content, const QString& key)
{
    // Pairs go in the order content, key, name, which is sorted key order. For example macro("a",
    // "x") gives
    // <dict><key>content</key><string>x</string><key>name</key><string>a</string></dict>.
    return QStringLiteral("<dict>") + pair(QStringLiteral("content"), content) +
           (key.isEmpty() ? QString() : pair(QStringLiteral("key"), key)) +
           pair(QStringLiteral("name"), name) + QStringLiteral("</dict>");
}

QString SmallMacroFile::menu(const QString& name, const QStringList& items)
{
    return QStringLiteral("<dict>") + pair(QStringLiteral("name"), name) +
           QStringLiteral("<key>submenu</key><array>") + items.join(QString()) +
           QStringLiteral("</array></dict>");
}

QString SmallMacroFile::separator()
{
    return QStringLiteral("<dict><key>name</key><string>Separator</string></dict>");
}

SmallMacroFile::SmallMacroFile(const QStringList& items)
{
    const QString text = QStringLiteral("<plist version=\"1.0\"><dict><key>name</key><string>ROOT</string>"
                                        "<key>submenu</key><array>") +
                         items.join(QString()) + QStringLiteral("</array></dict></plist>");
    QString error;
    EXPECT_TRUE(m_document.loadText(text, &error)) << error.toStdString();
    m_tree = MacroItemTree::read(m_document.rootNode());
}

int SmallMacroFile::at(const QString& namePath) const
{
    // The path is cut at every '/', so a name that itself contains '/' can never be matched.
    const QStringList names = namePath.split(QLatin1Char('/'));
    // This is a linear scan, and the first index whose name path matches wins when two nodes share
    // one.
    for (int i = 0; i < m_tree.size(); ++i) {
        if (m_tree.namePath(i) == names)
            return i;
    }
    return -1;
}
