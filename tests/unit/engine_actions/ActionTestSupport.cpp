/*
 * Gives the tally of live counting nodes its single definition, starting at zero.
 */
#include "unit/engine_actions/ActionTestSupport.h"

namespace actiontest {

int CountedNode::live = 0;

}  // namespace actiontest
