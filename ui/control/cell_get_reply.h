// ui/control/cell_get_reply.h — the control method "cell.get": the engine's
// query run on its road, with the record written straight into the reply
// text (each style's text kept in the channel's StyleTexts).
#pragma once

#include "ui/control/control_dispatch.h"

namespace calvix::ui::control {

ControlOutcome run_cell_get(MethodCall& call);

}  // namespace calvix::ui::control
