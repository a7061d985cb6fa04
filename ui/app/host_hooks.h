// ui/app/host_hooks.h — the App's view of the host hooks; the record itself
// belongs to the host layer (ui/host/host_hooks.h).
#pragma once

#include "ui/host/host_hooks.h"
