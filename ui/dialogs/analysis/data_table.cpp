// ui/dialogs/analysis/data_table.cpp — the Data Table form: the table is
// the selection as the dialog opened, so the person sees which cells the
// results go to before choosing the input cells.
#include "engine/command_families/command_ids.h"
#include "ui/dialogs/analysis/what_if_dialogs.h"
#include "ui/dialogs/form_fields.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {

Dialog data_table_record(const SharedValues& shared) {
    using namespace form;
    return Dialog::form_dialog(
        DialogId::DataTable, "Data Table", engine::command_ids::kDataDataTable,
        {note("Table: " + shared.selection_text), text("rowInput", "Row input cell:"),
         text("columnInput", "Column input cell:")},
        Json{{"range", shared.selection_text}, {"rowInput", ""}, {"columnInput", ""}});
}

}  // namespace calvix::ui::dialogs
