#pragma once

// The makers of the shared dialogs (option-bit editor, one-of-N chooser); the program's wiring
// calls it with the areas' registrations.
void EdtrFormReg();
