#pragma once
// A saved window size larger than the desktop it opens on would leave the window's edges (and its
// title bar) off screen: it is shrunk to fit, keeping its shape. A size that fits is kept as it is.
struct WindowSize {
    int width, height;
};

WindowSize FitWindow(WindowSize wanted, WindowSize usable);
