#pragma once

#include "ui/SidePane.h"

// Where the two sides of the main window place their controls in its 940 x 587 content area, and how
// the sides differ.
namespace MainWindowLayout
{

inline const SidePane::Setup leftSetup{QStringLiteral("left"),
                                       QStringLiteral("Inst macros"),
                                       {{6, 1, 78, 20},
                                        {6, 33, 195, 419},
                                        {210, 33, 37, 20},
                                        {210, 56, 223, 22},
                                        {210, 82, 118, 20},
                                        {208, 106, 245, 346},
                                        {88, 2, 114, 20},
                                        {373, 82, 80, 20},
                                        {373, 31, 80, 20},
                                        {252, 31, 116, 22}},
                                       false,
                                       false,
                                       false,
                                       QStringLiteral("TeXShop's Macros menu")};

inline const SidePane::Setup rightSetup{QStringLiteral("right"),
                                        QStringLiteral("New macros"),
                                        {{480, 1, 84, 20},
                                         {480, 33, 203, 422},
                                         {688, 33, 37, 20},
                                         {690, 56, 223, 22},
                                         {688, 81, 127, 20},
                                         {688, 104, 245, 348},
                                         {563, 2, 120, 20},
                                         {853, 82, 80, 20},
                                         {853, 31, 80, 20},
                                         {730, 31, 118, 22}},
                                        true,
                                        true,
                                        true,
                                        QStringLiteral("External plist")};

} // namespace MainWindowLayout
