#pragma once

#include <QString>

// The programs running on this machine, asked of the operating system directly, without starting a
// process: Linux's process folder (/proc) or, on the Mac, its process list.
class RunningPrograms
{
public:
    // Reads the process folder processFolder, laid out as Linux's /proc (a folder per process id holding
    // comm and cmdline); an empty folder name asks the Mac's process list instead.
    explicit RunningPrograms(QString processFolder);

    // True when a running process is called exactly name (its program file's name).
    bool isRunning(const QString& name) const;

private:
    bool isRunningInFolder(const QByteArray& name) const;
    static bool isRunningOnTheMac(const QByteArray& name);

    QString m_processFolder;
};
