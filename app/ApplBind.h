#pragma once

// Hands the main window the commands and window makers of every area. Runs once, before start-up,
// so that the main window's menus reach the areas without the window framework knowing them.
void ApplBind();
