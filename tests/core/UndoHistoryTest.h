#pragma once

#include "editing/UndoHistory.h"
#include "support/FileBytes.h"
#include "support/TestSandbox.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Files in a sandbox's macros folder, changed and recorded as steps of an undo history. Undo and redo
// write only valid macro plists, so every state a step goes to is one.
class UndoHistoryTest : public ::testing::Test
{
public:
    // A macro file whose array holds items, the XML of its elements.
    static QByteArray macroFile(const QByteArray& items);
    // A macro file whose one item is a string holding text.
    static QByteArray holding(const QByteArray& text);
    // A file with one numbered item per line, so that steps can change one line of it to a string of text.
    static QByteArray numberedLines(int count, int changed = -1, const QByteArray& text = {});
    // A macro file with one item, "Sections".
    static const QByteArray original;

protected:
    // Changes the file at path to bytes (removes it for std::nullopt) and records that as one step.
    void change(UndoHistory& history, const QString& path, const FileBytes::Bytes& bytes,
                const QString& label);
    // Files named by every fileChanged signal of history.
    void watch(UndoHistory& history);

    TestSandbox sandbox;
    QString path = sandbox.macrosFolder() + QStringLiteral("/Macros_Latex.plist");
    QString otherPath = sandbox.macrosFolder() + QStringLiteral("/Macros_Context.plist");
    QStringList changed;
};
