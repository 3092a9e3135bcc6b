#pragma once
// A test switch of the desktop host: with VEXO_SIM_STOP_AT_WRITE=N in the environment,
// the process ends at once inside its Nth atomic file write, just after the temporary
// file was made, exactly as if it had been killed there. Each earlier write is reported
// on the standard error as "write K: PATH". Without the variable nothing changes.

namespace desktop {

void installStopAtWrite();

}  // namespace desktop
