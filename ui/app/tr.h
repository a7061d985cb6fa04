// ui/app/tr.h — kept for the includes of the app layer: the widgets library
// holds this now.
#pragma once

#include "ui/widgets/tr.h"
