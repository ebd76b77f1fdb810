#pragma once

#include <QString>

#include <pugixml.hpp>

// Where the Save benchmarks find the macro they save.
class FirstMacro
{
public:
    // The row path of the first macro (no submenu, no separator) of array below parent, depth first; empty
    // when there is none.
    static QString in(pugi::xml_node array, const QString& parent = QString());
};
