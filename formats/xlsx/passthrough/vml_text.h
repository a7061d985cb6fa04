// formats/xlsx/passthrough/vml_text.h — text operations on legacy VML drawings.
//
// Notes, form controls, embedded objects and header or footer pictures are
// drawn by VML drawing parts. The model keeps notes itself, so a drawing kept
// for its controls loses its note shapes when it is read, and notes drawn
// anew on save are merged back into it with shape ids of a fresh block. VML
// is often not well-formed XML, so all of this is plain substring search,
// linear in the text; nothing is parsed into a tree.
//
// Shape ids read _x0000_s{n}; shape numbers come in blocks of 1,024 (shape n
// lies in block n / 1024) and a drawing's o:idmap lists its blocks in its
// data attribute, separated by commas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/shared/limits.h"

namespace calvix::xlsx {

// (start, end) byte positions of each v:shape element (never a
// v:shapetype), in text order; a shape without its end stops the list.
std::vector<std::pair<std::size_t, std::size_t>> vml_shape_spans(std::string_view vml);

// The text without the shapes whose markup holds ObjectType="Note".
std::string strip_note_shapes(std::string_view vml);

// The number of shapes whose markup holds every one of `needles`.
std::size_t count_shapes_holding(std::string_view vml,
                                 std::initializer_list<std::string_view> needles);

// The number of drawn VML shapes other than v:shape elements: lines,
// rectangles, ovals, arcs, curves, polylines and images.
std::size_t count_drawn_primitives(std::string_view vml);

// The numbers (at most 18 digits each) right after each occurrence of
// `marker`, in text order; an occurrence without a digit gives none.
std::vector<std::uint64_t> numbers_after_marker(std::string_view text, std::string_view marker);

// The highest shape-id block the drawing uses, by its shape ids and its
// o:idmap list; 0 when it uses none.
std::uint64_t max_vml_shape_block(std::string_view vml);

// The kept drawing with the generated note shapes inserted before its last
// </xml>, renumbered into the block after the kept shapes, that block added
// to its o:idmap list, and the note shape type copied in when missing. The
// generated text alone when the kept one has no </xml>.
std::string merge_note_shapes(std::string_view kept, std::string_view generated);

}  // namespace calvix::xlsx
