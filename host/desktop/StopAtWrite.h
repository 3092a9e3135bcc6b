#pragma once
// A test switch of the desktop host: with VEXO_SIM_STOP_AT_WRITE=N in the environment,
// the process ends at once at its Nth file change, counting atomic writes (it ends just
// after the temporary file was made) and the renames, links and unlinks of the file layer
// and the credential store (it ends just before the step), exactly as if it had been
// killed there. Each earlier one is reported on the standard error as "write K: PATH" or
// "step K: STEP PATH", the last as "stopped at write K" or "stopped at step K". Without
// the variable nothing changes.

namespace desktop {

void installStopAtWrite();

}  // namespace desktop
