#pragma once

#include <QApplication>

// The application: start-up, then the main window until the user quits.
class App : public QApplication
{
    Q_OBJECT
public:
    App(int& argc, char** argv);

    // Runs start-up and the event loop; the program's exit status.
    int run();
};
