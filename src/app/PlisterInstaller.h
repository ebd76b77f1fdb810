#pragma once

// Downloading the plister archive, checking its digest and installing the tool into Branwick's
// support folder.
class PlisterInstaller
{
public:
    // Downloads and installs plister into AppContext::supportFolder; false after any failure (its
    // message already shown).
    static bool install();
};
