/*
 * Builds a sandboxed home for GUI tests. The constructor writes the installed macro files, an
 * optional plister stub, an optional BBEdit.app folder and an optional TeXShop bundle plist, then
 * calls start, so a window exists once construction returns. Start-up and the window run on the
 * sandbox's folders and process runner. The static helpers plist, macro and submenu compose macro
 * plists as XML text, and namesAt reads a written file back through PlistReference.
 */
#include "WindowHarness.h"

#include "app/PlisterDownload.h"
#include "app/Startup.h"
#include "editing/PlisterCommands.h"
#include "platform/QtProcessRunner.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QLayout>

#include <gtest/gtest.h>

WindowHarness::WindowHarness() : WindowHarness(Options()) {}

WindowHarness::WindowHarness(const Options& options, const QMap<QString, QByteArray>& installed)
    : m_options(options)
{
    // Each key is a file name inside the macros folder, and its value is written as that file's
    // bytes.
    for (auto it = installed.cbegin(); it != installed.cend(); ++it)
        TestSandbox::writeFile(macrosFolder() + QLatin1Char('/') + it.key(), it.value());
    // The plister stub is a bare shell script. Without it, a false answer is queued for the
    // sandbox's yes/no dialogs instead.
    if (options.plister)
        TestSandbox::writeFile(sandbox.folders().applicationData() + QStringLiteral("/Branwick/plister"),
                               "#!/bin/sh\n");
    else
        sandbox.dialogs.yesNoAnswers << false;
    if (options.bbedit)
        QDir().mkpath(sandbox.folders().applications() + QStringLiteral("/BBEdit.app"));
    if (options.bundle)
        TestSandbox::writeFile(
            bundleFolder() + QStringLiteral("/Macros_latex.plist"),
            plist({macro(QStringLiteral("Bundle macro"), QStringLiteral("\\bundle")),
                   submenu(QStringLiteral("Bundle menu"), {macro(QStringLiteral("Inner"))})}));
    start();
}

WindowHarness::~WindowHarness()
{
    // Destroys the window in the body, before any member, including the sandbox whose folders and
    // runner its context points at.
    window.reset();
}

void WindowHarness::start()
{
    const std::optional<AppContext> found =
        Startup::run(PlisterDownload::builtIn(), sandbox.folders(), sandbox.runner);
    initResult = found.has_value();
    // When start-up ended the program, initResult is false and context starts as a default
    // AppContext.
    context = found.value_or(AppContext());
    // The window of a start-up that ended the program still runs on the sandbox's services.
    context.folders = &sandbox.folders();
    context.runner = &sandbox.runner;
    window = std::make_unique<MainWindow>(context);
    layoutNow();
    if (m_options.activate)
        window->onFirstActivation();
}

void WindowHarness::setPlisterBatch(bool batch)
{
    const QString path = plisterPath();
    // The features come from running the file at path with --version through a fresh
    // QtProcessRunner, not the sandbox runner.
    QStringList features =
        PlisterCommands::versionFeatures(QtProcessRunner().run(path, {QStringLiteral("--version")}).output);
    // Removing first keeps batch from being listed twice. For example, {"x","batch"} becomes {"x"}
    // for false and {"x","batch"} again for true.
    features.removeAll(QStringLiteral("batch"));
    if (batch)
        features << QStringLiteral("batch");
    context.plister = PlisterTool(path, sandbox.runner, features);
}

void WindowHarness::pick(QComboBox* chooser, int row)
{
    // What the chooser itself does when an entry of its list is clicked or taken with Return.
    chooser->setCurrentIndex(row);
    // setCurrentIndex never emits activated, so the signal is emitted by hand.
    emit chooser->activated(row);
}

void WindowHarness::layoutNow()
{
    // Shown on the offscreen platform, the window lays itself out as on screen.
    window->show();
    // Applies the layout at once rather than waiting for a posted layout request.
    window->layout()->activate();
}

QMap<QString, QByteArray> WindowHarness::defaultInstalled()
{
    QMap<QString, QByteArray> files;
    files.insert(QStringLiteral("Macros_LaTeX.plist"),
                 TestSandbox::readFile(TestSandbox::sample(QStringLiteral("installed/Macros_LaTeX.plist"))));
    files.insert(
        QStringLiteral("Macros_Context.plist"),
        TestSandbox::readFile(TestSandbox::sample(QStringLiteral("installed/Macros_ConTeXt.plist"))));
    return files;
}

QMap<QString, QByteArray> WindowHarness::smallInstalled()
{
    QMap<QString, QByteArray> files;
    files.insert(
        QStringLiteral("Macros_LaTeX.plist"),
        plist({macro(QStringLiteral("Mine"), QStringLiteral("m")),
               submenu(QStringLiteral("My menu"), {macro(QStringLiteral("Inside"), QStringLiteral("i"))}),
               macro(QStringLiteral("Other"), QStringLiteral("o"))}));
    files.insert(QStringLiteral("Macros_Context.plist"),
                 plist({macro(QStringLiteral("Context macro"), QStringLiteral("c"))}));
    return files;
}

QByteArray WindowHarness::plist(const QStringList& items)
{
    // The joined item dicts fill %1 inside the submenu array of a root dict named ROOT.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n<dict>\n\t<key>name</key>\n\t<string>ROOT</string>\n"
                          "\t<key>submenu</key>\n\t<array>\n%1\t</array>\n</dict>\n</plist>\n")
        .arg(items.join(QString()))
        .toUtf8();
}

QString WindowHarness::macro(const QString& name, const QString& content, const QString& key)
{
    // Content, key and name go in unescaped, so they must hold no XML markup. macro("Mine", "m")
    // gives a content string m followed by a name string Mine. A key entry appears between them
    // only when key is non-empty.
    QString dict = QStringLiteral("<dict><key>content</key><string>%1</string>").arg(content);
    if (!key.isEmpty())
        dict += QStringLiteral("<key>key</key><string>%1</string>").arg(key);
    return dict + QStringLiteral("<key>name</key><string>%1</string></dict>\n").arg(name);
}

QString WindowHarness::submenu(const QString& name, const QStringList& items)
{
    // Filling %1 and %2 in one arg call keeps a % sign inside name from being taken as a
    // placeholder.
    return QStringLiteral(
               "<dict><key>name</key><string>%1</string><key>submenu</key><array>%2</array></dict>\n")
        .arg(name, items.join(QString()));
}

QString WindowHarness::macrosFolder() const
{
    return sandbox.macrosFolder();
}

QString WindowHarness::bundleFolder() const
{
    return sandbox.folders().applications() +
           QStringLiteral("/TeX/TeXShop.app/Contents/Resources/TeXShop/Macros");
}

QStringList WindowHarness::namesAt(const QString& path, const QList<int>& where)
{
    const auto root = PlistReference::read(path);
    // On a failed read, the failure names the path and an empty list is returned rather than
    // aborting the test.
    EXPECT_TRUE(root) << path.toStdString();
    if (!root)
        return {};
    const PlistReference::Value* array = root->find(QStringLiteral("submenu"));
    // Each index descends into that item's submenu. For example, where {2} lists the names in the
    // third top-level item's array, so each index must name an item holding a submenu.
    for (int i : where)
        array = array->items.at(i).find(QStringLiteral("submenu"));
    QStringList names;
    for (const PlistReference::Value& item : array->items)
        names << item.find(QStringLiteral("name"))->text;
    return names;
}
