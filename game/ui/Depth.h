#pragma once

// The window layer a window is placed in: the index into the UI root's window layers.
enum class Depth { Down = 0, Mid = 1, Top = 2 };
