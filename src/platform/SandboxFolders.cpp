/*
 * Creates the sandbox's six folders below its root and reports false at the first folder that
 * cannot be made.
 */
#include "platform/SandboxFolders.h"

#include <QDir>

SandboxFolders::SandboxFolders(const QString& root) : m_root(root) {}

bool SandboxFolders::createAll() const
{
    QDir dir;
    for (const QString& path :
         {home(), library(), applicationData(), documents(), temporary(), applications()}) {
        if (!dir.mkpath(path))
            return false;
    }
    return true;
}
