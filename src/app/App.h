#pragma once

#include <QApplication>

#include <functional>

struct AppContext;

// The application: start-up, then the main window until the user quits.
class App : public QApplication
{
    Q_OBJECT
public:
    App(int& argc, char** argv);

    // Runs start-up and the event loop; the program's exit status.
    int run();
    // Shows the main window for context as run does after start-up, calling beforeFilesRead (when given) at
    // its first activation before either side reads its file, and runs it until the user quits; the exit
    // status.
    int runWindow(const AppContext& context, const std::function<void()>& beforeFilesRead);
};
