#pragma once

#include "platform/SpecialFolders.h"

// The real folders of the running user.
class SystemFolders : public SpecialFolders
{
public:
    QString home() const override;
    QString temporary() const override;
    QString applications() const override;
    QStringList programSearchPath() const override;
    QString processes() const override;

    // The Applications folder: systemFolder when that folder exists, else home + "/Applications".
    static QString applicationsFolder(const QString& systemFolder, const QString& home);
};
