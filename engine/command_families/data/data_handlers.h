// engine/command_families/data/data_handlers.h — the handlers of the data tools family,
// gathered for its command table.
#pragma once

#include "engine/command_families/data/filter_commands.h"
#include "engine/command_families/data/flash_fill_command.h"
#include "engine/command_families/data/grouping/outline_edits.h"
#include "engine/command_families/data/grouping/subtotal.h"
#include "engine/command_families/data/sort/sort_range.h"
#include "engine/command_families/data/tools/remove_duplicates.h"
#include "engine/command_families/data/tools/text_to_columns.h"
#include "engine/command_families/data/validation_commands.h"
