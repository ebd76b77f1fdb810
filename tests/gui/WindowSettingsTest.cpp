#include "WindowHarness.h"

#include "ui/MainWindow.h"
#include "ui/WindowSettings.h"

#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The window's size and the splitter's place come back in the next run; the first run opens as designed.
TEST(WindowSettingsRoundTrip, SizeAndSplitterComeBackInTheNextRun)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("window.ini"));
    WindowHarness h(WindowHarness::Options(), WindowHarness::smallInstalled());
    QList<int> sizes;
    {
        WindowSettings settings(path);
        MainWindow first(h.context);
        first.setWindowSettings(&settings);
        first.show();
        // Nothing kept yet: the window opens at its design size.
        EXPECT_EQ(first.centralWidget()->size(), MainWindow::contentSize);
        first.resize(1200, 800);
        first.sideSplitter()->setSizes({700, 493});
        sizes = first.sideSplitter()->sizes();
        ASSERT_TRUE(first.close());
    }
    ASSERT_TRUE(QFile::exists(path));

    WindowSettings settings(path);
    MainWindow second(h.context);
    second.setWindowSettings(&settings);
    second.show();
    EXPECT_EQ(second.size(), QSize(1200, 800));
    EXPECT_EQ(second.sideSplitter()->sizes(), sizes);
}

TEST(WindowSettingsRoundTrip, NothingKeptLeavesTheWindowAsItIs)
{
    QTemporaryDir folder;
    WindowSettings settings(folder.filePath(QStringLiteral("none.ini")));
    WindowHarness h(WindowHarness::Options(), WindowHarness::smallInstalled());
    const QSize size = h.window->size();
    EXPECT_FALSE(settings.restore(*h.window, *h.window->sideSplitter()));
    EXPECT_EQ(h.window->size(), size);
}

TEST(WindowSettingsRoundTrip, AFileThatCannotBeWrittenIsSaid)
{
    QTemporaryDir folder;
    // A folder where the file should be: the settings cannot be written there.
    const QString path = folder.filePath(QStringLiteral("taken.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    WindowSettings settings(path);
    WindowHarness h(WindowHarness::Options(), WindowHarness::smallInstalled());
    EXPECT_EQ(settings.save(*h.window, *h.window->sideSplitter()),
              QStringLiteral("The window's size and place could not be kept in ") + path + QLatin1Char('.'));
}
