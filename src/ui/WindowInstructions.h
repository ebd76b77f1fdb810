#pragma once

#include <QString>

// The instructions at the bottom of the main window.
class WindowInstructions
{
public:
    // The text: three paragraphs, each a bullet, parted by carriage returns.
    static QString text();
};
