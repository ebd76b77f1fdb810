#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// OMC.zip made the way its maker lays it out, OMC.pkg/Contents/Archive.pax.gz, a gzipped pax archive
// holding the framework with plister among its support files; and the packages' faults the installer
// must catch.
class OmcArchive
{
public:
    // What a package's Contents folder holds.
    enum class Payload { Good, Missing, NotGzip, NotPax, WithoutPlister };

    struct Package {
        QString name;
        Payload payload = Payload::Good;
        QByteArray tool; // the plister script inside the payload
    };

    // Where plister lies inside the payload.
    static const QString plisterPath;

    // The archive's bytes, built in the folder scratch from packages and otherFiles beside them.
    static QByteArray build(const QString& scratch, const QList<Package>& packages,
                            const QStringList& otherFiles = {});
    // A plister stand-in that prints label and its arguments.
    static QByteArray toolScript(const QString& label);
    // The SHA-256 digest of data in lowercase hex.
    static QString sha256(const QByteArray& data);
};
