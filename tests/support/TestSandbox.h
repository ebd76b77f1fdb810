#pragma once

#include "platform/SandboxFolders.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedProcessRunner.h"

#include <QTemporaryDir>

#include <memory>

// A fresh temporary home with the Mac folder layout, scripted dialogs and a
// scripted process runner, installed as the platform services for one test.
// pgrep is scripted to find no TeXShop. AppContext's settings are reset.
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
    // The path of one of TeXShop's fixture files.
    static QString fixture(const QString& name);

    ScriptedDialogs dialogs;
    ScriptedProcessRunner runner;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SandboxFolders> m_folders;
};
