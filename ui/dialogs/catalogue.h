// ui/dialogs/catalogue.h — the generic forms of the catalogue, one maker per
// form: each builds its dialog's title, rows, OK command and the values it
// opens with from the shared values and the opening's parameters. The
// dialog rows (dialog_rows.cpp) name them; nothing else opens a form.
//
// The forms of editing, rows and columns, names and protection are in
// catalogue.cpp; those of the view, sheets and tables, data tools, review
// and insert in catalogue_forms.cpp.
#pragma once

#include "ui/app_state/dialog.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {

// Builds a generic form; the parameters are read, never taken.
using FormMaker = Dialog (*)(const SharedValues&, const Json& params);

// catalogue.cpp
Dialog insert_cells_form(const SharedValues&, const Json&);
Dialog delete_cells_form(const SharedValues&, const Json&);
Dialog insert_paste_form(const SharedValues&, const Json&);
Dialog row_height_form(const SharedValues&, const Json&);
Dialog column_width_form(const SharedValues&, const Json&);
Dialog default_width_form(const SharedValues&, const Json&);
Dialog series_form(const SharedValues&, const Json&);
Dialog subtotal_form(const SharedValues&, const Json&);
Dialog define_name_form(const SharedValues&, const Json&);
Dialog protect_sheet_form(const SharedValues&, const Json&);
Dialog unprotect_sheet_form(const SharedValues&, const Json&);

// catalogue_forms.cpp
Dialog arrange_all_form(const SharedValues&, const Json&);
Dialog header_footer_form(const SharedValues&, const Json&);
Dialog rename_sheet_form(const SharedValues&, const Json&);
Dialog move_sheet_form(const SharedValues&, const Json&);
Dialog unhide_sheet_form(const SharedValues&, const Json&);
Dialog table_resize_form(const SharedValues&, const Json&);
Dialog go_to_special_form(const SharedValues&, const Json&);
Dialog remove_duplicates_form(const SharedValues&, const Json&);
Dialog text_to_columns_form(const SharedValues&, const Json&);
Dialog outline_settings_form(const SharedValues&, const Json&);
Dialog forecast_sheet_form(const SharedValues&, const Json&);
Dialog protect_workbook_form(const SharedValues&, const Json&);
Dialog unprotect_workbook_form(const SharedValues&, const Json&);
// "threaded": false gives the note form (DialogId::Note) instead.
Dialog comment_form(const SharedValues&, const Json&);
Dialog insert_link_form(const SharedValues&, const Json&);
Dialog open_link_form(const SharedValues&, const Json&);
Dialog sparkline_form(const SharedValues&, const Json&);
Dialog pivot_calculated_field_form(const SharedValues&, const Json&);
Dialog chart_title_form(const SharedValues&, const Json&);
// Its rows follow the rule's "type" (and "operator" for a between rule).
Dialog cf_quick_form(const SharedValues&, const Json&);

}  // namespace calvix::ui::dialogs
