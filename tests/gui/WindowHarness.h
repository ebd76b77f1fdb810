#pragma once

#include "support/QtPrinters.h"
#include "support/TestSandbox.h"
#include "ui/AppContext.h"
#include "ui/SidePane.h"

#include <QComboBox>
#include <QMap>
#include <QString>

#include <memory>

#include "ui/MainWindow.h"

// A sandbox home with installed macro files, a TeXShop bundle and (optionally) plister,
// start-up run through Startup::run, and the main window made and first activated.
class WindowHarness
{
public:
    struct Options {
        bool plister = true;  // a plister file in Application Support/Branwick
        bool bbedit = false;  // BBEdit.app in Applications
        bool bundle = true;   // TeXShop.app with a Macros_latex.plist
        bool activate = true; // run the first activation
    };

    WindowHarness();
    explicit WindowHarness(const Options& options,
                           const QMap<QString, QByteArray>& installed = defaultInstalled());
    ~WindowHarness();

    // Macros_LaTeX.plist and Macros_Context.plist, from the project's samples.
    static QMap<QString, QByteArray> defaultInstalled();
    // Small files of our own in their place, for tests that need no TeXShop files.
    static QMap<QString, QByteArray> smallInstalled();
    // A small macro plist holding the given item dicts (XML text) as its top level.
    static QByteArray plist(const QStringList& items);
    // An item dict of a macro.
    static QString macro(const QString& name, const QString& content = {}, const QString& key = {});
    // An item dict of a submenu holding items.
    static QString submenu(const QString& name, const QStringList& items);

    // The names of the items in the file's array at where (submenu indices from the top), read
    // independently of Branwick's reader.
    static QStringList namesAt(const QString& path, const QList<int>& where = {});

    // Picks row of chooser as the user does from its open list: it becomes current and is acted on, even
    // when it already was.
    static void pick(QComboBox* chooser, int row);

    // Runs start-up and makes the window (if the constructor did not).
    void start();
    // Lays the window out now, as showing it would.
    void layoutNow();

    // The path of the plister start-up found.
    QString plisterPath() const { return context.plister.path(); }
    // Runs that plister as one with or without its batch mode, its other features as they are.
    void setPlisterBatch(bool batch);

    QString macrosFolder() const;
    QString bundleFolder() const;
    QString path(const QString& relative) const
    {
        return sandbox.folders().home() + QLatin1Char('/') + relative;
    }

    TestSandbox sandbox;
    AppContext context; // what start-up found; empty when it ended the program
    std::unique_ptr<MainWindow> window;
    bool initResult = false;

private:
    Options m_options;
};
