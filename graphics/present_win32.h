// How the Win32 window shows the back buffer: the largest whole scale that
// fits the client area, centred, and black around it.
#pragma once

class CGraph;

// Paints the whole client area (w x h) of the device context `dc` (an HDC).
void PresentView(CGraph& graph, void* dc, int w, int h);
