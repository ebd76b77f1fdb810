#pragma once

#include <string>

// A macro plist of 10,000 macros for whole-process benchmarks: 100 submenus of 100 macros with LaTeX-like
// contents, in the system's layout.
class GeneratedMacros
{
public:
    // The file's text; with blankKeys each macro carries a blank "key" pair, as TeXShop writes them; with
    // changedEvery above 0, every changedEvery-th macro's content has a line more, as in a newer release.
    static std::string text(bool blankKeys, int changedEvery = 0);
};
