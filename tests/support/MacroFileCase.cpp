#include "support/MacroFileCase.h"

#include <cctype>

std::vector<MacroFileCase> MacroFileCase::allSamples()
{
    return {sample("installed/Macros_LaTeX.plist"), sample("installed/Macros_ConTeXt.plist"),
            sample("bundle/Macros_latex.plist"), sample("bundle/Macros_ConTeXt.plist"),
            sample("new/Macros_New.plist")};
}

QString MacroFileCase::path() const
{
    const QString file = QString::fromUtf8(name);
    return origin == Origin::TeXShop ? TestSandbox::fixture(file) : TestSandbox::sample(file);
}

std::string MacroFileCase::label() const
{
    std::string text = std::string(origin == Origin::TeXShop ? "TeXShop_" : "Sample_") + name;
    for (char& ch : text) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return text;
}

void PrintTo(const MacroFileCase& file, std::ostream* os)
{
    *os << (file.origin == MacroFileCase::Origin::TeXShop ? "TeXShop's " : "sample ") << file.name;
}
