#pragma once

#include "platform/SandboxFolders.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedProcessRunner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Skips the running test when TeXShop's own macro files are not beside the clone.
#define SKIP_WITHOUT_TEXSHOP_FILES()                                                                         \
    do {                                                                                                     \
        if (!TestSandbox::hasFixtures())                                                                     \
            GTEST_SKIP() << "TeXShop's macro files are not in "                                              \
                         << TestSandbox::fixturesFolder().toStdString();                                     \
    } while (false)

// A fresh temporary home with the Mac folder layout and a scripted process runner, handed to what a test
// makes, and scripted dialogs, installed as the dialogs service for one test.
// Its process folder (root/proc) lists no process, so a TeXShop running on the test machine changes
// nothing.
class TestSandbox
{
public:
    TestSandbox();
    ~TestSandbox();

    QString root() const { return m_dir.path(); }
    const SandboxFolders& folders() const { return *m_folders; }
    // ~/Library/TeXShop/Macros, created on first use.
    QString macrosFolder() const;

    // Writes text to path (creating folders); returns path.
    static QString writeFile(const QString& path, const QByteArray& text);
    // The whole content of path.
    static QByteArray readFile(const QString& path);
    // The folder of TeXShop's own macro files, which lies beside our checkouts but not beside a
    // user's clone.
    static QString fixturesFolder();
    // True when TeXShop's macro files are there.
    static bool hasFixtures();
    // The path of one of TeXShop's macro files; tests that use one start with SKIP_WITHOUT_TEXSHOP_FILES.
    static QString fixture(const QString& name);
    // The path of one of the project's own sample files, e.g. "installed/Macros_LaTeX.plist".
    static QString sample(const QString& name);
    // A small macro file in TeXShop's layout with the keys TeXShop's ConTeXt set leaves out: item 0 a
    // submenu without content holding three macros without a key, item 1 a separator dict with only a
    // name, item 2 a submenu without content holding two macros.
    static QByteArray sparseMacros();

    ScriptedDialogs dialogs;
    ScriptedProcessRunner runner;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SandboxFolders> m_folders;
};
