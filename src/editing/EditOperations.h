#pragma once

class MainWindow;

// The Delete and Save buttons of either side: removing the selected items from the side's file,
// and writing the edited name and content of the selected item, each through plister.
class EditOperations
{
public:
    // Removes every selected row's item of side (1 left, 2 right) from its file, last row first, and reloads.
    static void deleteSelected(MainWindow& window, int side);
    // Writes the side's name and content fields into the selected item, then reloads with the same
    // submenus open and the same row selected and shown.
    static void saveEdits(MainWindow& window, int side);
};
