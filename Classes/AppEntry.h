#pragma once
// The application's start entry, called by the host bridge's nativeInit.

// First call: creates the application and runs its launch sequence. Later calls (the
// host recreated its surface) only rebuild graphics state.
void VexoNativeInit(int width, int height);
