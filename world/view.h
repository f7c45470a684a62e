// The size of the view in pixels: what the world keeps on screen and scrolls by, the renderer
// draws and the shells show. 18 by 16 cells of 16 pixels.
#pragma once

constexpr int VIEW_WIDTH = 288;
constexpr int VIEW_HEIGHT = 256;
