#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file as tests see it whole: its bytes, or std::nullopt when it does not exist.
class FileBytes
{
public:
    using Bytes = std::optional<QByteArray>;

    // Makes the file at path hold bytes (creating folders), or removes it for std::nullopt.
    static void put(const QString& path, const Bytes& bytes);
    // The bytes of the file at path; std::nullopt when there is none.
    static Bytes at(const QString& path);
    // The permission bits of the file at path.
    static unsigned int mode(const QString& path);
};
