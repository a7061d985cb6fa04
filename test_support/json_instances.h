// The JSON library's class templates that test sources use, declared as
// instantiated once, in json_instances.cpp (linked into every test program).
// Test sources compile at -O0, where a unit that sees these declarations
// calls the one copy instead of generating its own of every member it uses:
// their code generation is most of what the JSON library costs a test batch.
//
// Only classes whose every member compiles are named: the mutable iterator's
// converting constructor from the const iterator does not, so iter_impl over
// a non-const document (and what wraps it) stays implicit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#define CALVIX_JSON_INSTANCES(EXTERN)                                                 \
    EXTERN template class nlohmann::basic_json<>;                                     \
    EXTERN template class nlohmann::basic_json<nlohmann::ordered_map>;                \
    CALVIX_JSON_DETAIL_INSTANCES(EXTERN, nlohmann::json)                              \
    CALVIX_JSON_DETAIL_INSTANCES(EXTERN, nlohmann::ordered_json)                      \
    EXTERN template class nlohmann::detail::output_stream_adapter<char>;              \
    EXTERN template class nlohmann::detail::output_string_adapter<char, std::string>; \
    EXTERN template class nlohmann::detail::output_adapter<char, std::string>;

// The helpers of one document type: dump's serializer, parse's lexer and
// parser over a std::string or a character pointer (a string_view's
// iterators are pointers), the two parse callbacks' builders, the const
// iterator and items()'s proxy over it, and the initializer-list element.
#define CALVIX_JSON_DETAIL_INSTANCES(EXTERN, Json)                                    \
    EXTERN template class nlohmann::detail::serializer<Json>;                         \
    EXTERN template class nlohmann::detail::lexer<                                    \
        Json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
    EXTERN template class nlohmann::detail::lexer<                                    \
        Json, nlohmann::detail::iterator_input_adapter<const char*>>;                 \
    EXTERN template class nlohmann::detail::parser<                                   \
        Json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
    EXTERN template class nlohmann::detail::parser<                                   \
        Json, nlohmann::detail::iterator_input_adapter<const char*>>;                 \
    EXTERN template class nlohmann::detail::json_sax_dom_parser<Json>;                \
    EXTERN template class nlohmann::detail::json_sax_dom_callback_parser<Json>;       \
    EXTERN template class nlohmann::detail::iter_impl<const Json>;                    \
    EXTERN template class nlohmann::detail::iteration_proxy<                          \
        nlohmann::detail::iter_impl<const Json>>;                                     \
    EXTERN template class nlohmann::detail::iteration_proxy_value<                    \
        nlohmann::detail::iter_impl<const Json>>;                                     \
    EXTERN template class nlohmann::detail::json_ref<Json>;

CALVIX_JSON_INSTANCES(extern)
