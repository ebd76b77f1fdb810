/*
 * Reads, writes and removes whole files for tests, through TestSandbox, and reads their permission
 * bits.
 */
#include "support/FileBytes.h"

#include "support/TestSandbox.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

void FileBytes::put(const QString& path, const Bytes& bytes)
{
    if (bytes)
        TestSandbox::writeFile(path, *bytes);
    else
        QFile::remove(path);
}

FileBytes::Bytes FileBytes::at(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return TestSandbox::readFile(path);
}

unsigned int FileBytes::mode(const QString& path)
{
    struct stat info {
    };
    // A failed stat is recorded as a test failure but does not stop the test. The zero-initialised
    // info then gives a mode of 0.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    return info.st_mode & 07777;
}
