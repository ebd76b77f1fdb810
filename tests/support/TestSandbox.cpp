/*
 * Builds a sandbox for each test. The constructor checks a temporary directory, creates the folder
 * layout inside it, installs the scripted dialogs and points user-scope settings into it. The
 * destructor uninstalls the dialogs. Static helpers write and read files, locate fixture and
 * sample files, and supply a small macro file as bytes.
 */
#include "support/TestSandbox.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

TestSandbox::TestSandbox()
{
    // Failures are reported with EXPECT, so the test goes on and the later steps still run after a
    // failed check.
    EXPECT_TRUE(m_dir.isValid());
    // m_dir is a member and is built before this body runs, so its path is ready for the folder
    // layout.
    m_folders = std::make_unique<SandboxFolders>(m_dir.path());
    EXPECT_TRUE(m_folders->createAll());
    // The dialogs are installed after the folders exist. The destructor removes this same pointer.
    Platform::install(&dialogs);
    // The program's settings are read from the sandbox, never from the user's own.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
}

TestSandbox::~TestSandbox()
{
    // A sandbox made while this one lived has installed its own dialogs; those stay.
    Platform::uninstall(&dialogs);
}

QString TestSandbox::macrosFolder() const
{
    // mkpath creates every missing level and also succeeds when the path already exists, so
    // calling this repeatedly is harmless.
    const QString path = m_folders->library() + QStringLiteral("/TeXShop/Macros");
    QDir().mkpath(path);
    return path;
}

QString TestSandbox::writeFile(const QString& path, const QByteArray& text)
{
    // The parent folders are made first, because opening the file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate makes a rewrite replace older, longer content instead of leaving its tail behind.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
    return path;
}

QByteArray TestSandbox::readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, which looks the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The environment variable overrides the folder compiled in at build time. When it is unset, the
// build-time value is used.
QString TestSandbox::fixturesFolder()
{
    // The suite is also run as a plain clone sees it, with the folder pointed elsewhere.
    return qEnvironmentVariable("BRANWICK_FIXTURES_DIR", QStringLiteral(BRANWICK_FIXTURES_DIR));
}

bool TestSandbox::hasFixtures()
{
    // The presence of this one file stands for the whole fixtures folder.
    return QFileInfo(fixturesFolder() + QStringLiteral("/Macros_Latex.plist")).isFile();
}

QString TestSandbox::fixture(const QString& name)
{
    // There is no existence check here; a missing fixture shows up when the test opens it.
    return fixturesFolder() + QLatin1Char('/') + name;
}

QString TestSandbox::sample(const QString& name)
{
    // Adjacent literals are joined at compile time, so the source folder is fixed by the build and
    // cannot be overridden.
    return QStringLiteral(BRANWICK_SOURCE_DIR "/samples/") + name;
}

QByteArray TestSandbox::sparseMacros()
{
    // The &amp;&amp; is XML escaping, so the parsed content holds two ampersands. Line breaks, and
    // the tab before #INS#, stand inside the string values and are part of the content.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "\t<key>name</key>\n"
           "\t<string>ROOT</string>\n"
           "\t<key>submenu</key>\n"
           "\t<array>\n"
           "\t\t<dict>\n"
           "\t\t\t<key>name</key>\n"
           "\t\t\t<string>Scripts</string>\n"
           "\t\t\t<key>submenu</key>\n"
           "\t\t\t<array>\n"
           "\t\t\t\t<dict>\n"
           "\t\t\t\t\t<key>content</key>\n"
           "\t\t\t\t\t<string>--applescript\n"
           "tell application \"TeXShop\" to activate</string>\n"
           "\t\t\t\t\t<key>name</key>\n"
           "\t\t\t\t\t<string>Activate</string>\n"
           "\t\t\t\t</dict>\n"
           "\t\t\t\t<dict>\n"
           "\t\t\t\t\t<key>content</key>\n"
           "\t\t\t\t\t<string>--applescript\n"
           "do shell script \"ls &amp;&amp; pwd\"</string>\n"
           "\t\t\t\t\t<key>name</key>\n"
           "\t\t\t\t\t<string>Show files</string>\n"
           "\t\t\t\t</dict>\n"
           "\t\t\t\t<dict>\n"
           "\t\t\t\t\t<key>content</key>\n"
           "\t\t\t\t\t<string>\\starttext\n"
           "\t#INS#\n"
           "\\stoptext</string>\n"
           "\t\t\t\t\t<key>name</key>\n"
           "\t\t\t\t\t<string>Text</string>\n"
           "\t\t\t\t</dict>\n"
           "\t\t\t</array>\n"
           "\t\t</dict>\n"
           "\t\t<dict>\n"
           "\t\t\t<key>name</key>\n"
           "\t\t\t<string>Separator</string>\n"
           "\t\t</dict>\n"
           "\t\t<dict>\n"
           "\t\t\t<key>name</key>\n"
           "\t\t\t<string>encoding</string>\n"
           "\t\t\t<key>submenu</key>\n"
           "\t\t\t<array>\n"
           "\t\t\t\t<dict>\n"
           "\t\t\t\t\t<key>content</key>\n"
           "\t\t\t\t\t<string>\\enableregime[utf]</string>\n"
           "\t\t\t\t\t<key>name</key>\n"
           "\t\t\t\t\t<string>utf-8 input</string>\n"
           "\t\t\t\t</dict>\n"
           "\t\t\t\t<dict>\n"
           "\t\t\t\t\t<key>content</key>\n"
           "\t\t\t\t\t<string>\\mainlanguage[de]</string>\n"
           "\t\t\t\t\t<key>name</key>\n"
           "\t\t\t\t\t<string>german</string>\n"
           "\t\t\t\t</dict>\n"
           "\t\t\t</array>\n"
           "\t\t</dict>\n"
           "\t</array>\n"
           "</dict>\n"
           "</plist>\n";
}
