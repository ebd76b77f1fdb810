/*
 * Builds, in a scratch folder, the bytes of a zip with one folder per package, whose Contents
 * holds an Archive.pax.gz made by running the pax and gzip programs, or plain text or nothing
 * there instead, to fault the package. run starts each program in a given folder and fails the
 * test on a timeout or a nonzero exit. build stages the packages, then the other files, zips the
 * stage and returns the zip's bytes.
 */
#include "OmcArchive.h"

#include "support/TestSandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace
{

// A failed assertion returns from run only, not from its caller; each program gets 30 seconds.
void run(const QString& program, const QStringList& args, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merged so the failure message carries whatever the program printed on either stream.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    ASSERT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAll().toStdString();
}

} // namespace

const QString OmcArchive::plisterPath =
    QStringLiteral("Library/Frameworks/Abracode.framework/Versions/A/Support/plister");

QByteArray OmcArchive::build(const QString& scratch, const QList<Package>& packages,
                             const QStringList& otherFiles)
{
    const QString stage = scratch + QStringLiteral("/stage");
    QDir().mkpath(stage);
    int number = 0;
    for (const Package& package : packages) {
        const QString contents = stage + QStringLiteral("/") + package.name + QStringLiteral("/Contents");
        QDir().mkpath(contents);
        // Each package gets its own build folder, payload1, payload2 and so on, outside stage so
        // it is not zipped; number rises for every package, even one that never uses its folder.
        const QString payload = scratch + QStringLiteral("/payload%1").arg(++number);
        const QString gz = contents + QStringLiteral("/Archive.pax.gz");
        // Missing and NotGzip skip the gzip step below; NotPax falls through to it, so a real gzip
        // file wraps text that is no pax archive.
        switch (package.payload) {
        case Payload::Missing:
            TestSandbox::writeFile(contents + QStringLiteral("/Info.plist"), "<plist/>");
            continue;
        case Payload::NotGzip:
            TestSandbox::writeFile(gz, "plain text, not compressed");
            continue;
        case Payload::NotPax:
            TestSandbox::writeFile(payload + QStringLiteral("/Archive.pax"), "plain text, no archive");
            break;
        case Payload::WithoutPlister:
            TestSandbox::writeFile(
                payload + QStringLiteral("/Library/Frameworks/Abracode.framework/Info.plist"), "<plist/>");
            run(QStringLiteral("pax"),
                {QStringLiteral("-w"), QStringLiteral("-f"), QStringLiteral("Archive.pax"),
                 QStringLiteral("Library")},
                payload);
            break;
        case Payload::Good: {
            // Written at plisterPath inside the payload and made executable before pax runs, so
            // the archive records it with that mode.
            const QString tool =
                TestSandbox::writeFile(payload + QStringLiteral("/") + plisterPath, package.tool);
            ::chmod(QFile::encodeName(tool).constData(), 0755);
            run(QStringLiteral("pax"),
                {QStringLiteral("-w"), QStringLiteral("-f"), QStringLiteral("Archive.pax"),
                 QStringLiteral("Library")},
                payload);
            break;
        }
        }
        // gzip -n leaves the name and time out of the gzip header and replaces Archive.pax with
        // Archive.pax.gz, which is then moved into Contents.
        run(QStringLiteral("gzip"), {QStringLiteral("-n"), QStringLiteral("Archive.pax")}, payload);
        QFile::rename(payload + QStringLiteral("/Archive.pax.gz"), gz);
    }
    QStringList entries;
    for (const Package& package : packages)
        entries << package.name;
    for (const QString& name : otherFiles) {
        TestSandbox::writeFile(stage + QStringLiteral("/") + name, "read me");
        entries << name;
    }
    const QString zip = scratch + QStringLiteral("/OMC.zip");
    // Run inside stage with relative entries, so paths in the zip start at each package's name;
    // packages come first, then otherFiles.
    run(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r"), zip} + entries, stage);
    return TestSandbox::readFile(zip);
}

QByteArray OmcArchive::toolScript(const QString& label)
{
    return "#!/bin/sh\necho plister " + label.toUtf8() + " \"$@\"\n";
}

QString OmcArchive::sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}
