#pragma once

#include "platform/SpecialFolders.h"

// Special folders that all lie below one root folder; tests and the demo use it
// so that nothing touches the real home folder.
class SandboxFolders : public SpecialFolders
{
public:
    // Uses root/home as home, root/tmp as temporary folder, root/home/Applications as Applications and
    // root/bin as the only folder of outside programs and root/proc as the process folder.
    explicit SandboxFolders(const QString& root);

    QString home() const override { return m_root + QStringLiteral("/home"); }
    QString temporary() const override { return m_root + QStringLiteral("/tmp"); }
    QString applications() const override { return home() + QStringLiteral("/Applications"); }
    QStringList programSearchPath() const override { return {m_root + QStringLiteral("/bin")}; }
    QString processes() const override { return m_root + QStringLiteral("/proc"); }

    // Creates home, Library, Application Support, Documents, tmp and Applications.
    bool createAll() const;

private:
    QString m_root;
};
