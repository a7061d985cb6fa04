// engine/json_format/sorted_members.h — SortedMembers: builds a JSON object
// whose members the caller adds in ascending byte order of their keys, so
// each goes in at the end of the object's map without a search.
//
// Members added out of order still land in their place, only slower. Include
// it only where the full JSON header is included anyway.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <tuple>
#include <utility>

namespace calvix::engine {

class SortedMembers {
  public:
    SortedMembers()
        : value_(nlohmann::json::value_t::object),
          object_(value_.get_ref<nlohmann::json::object_t&>()) {}
    SortedMembers(const SortedMembers&) = delete;
    SortedMembers& operator=(const SortedMembers&) = delete;

    // The member's value is made in its place from `value` (a JSON value,
    // or anything a JSON value is made from).
    template <class Value>
    SortedMembers& add(std::string_view key, Value&& value) {
        object_.emplace_hint(object_.end(), std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(std::forward<Value>(value)));
        return *this;
    }
    nlohmann::json take() noexcept { return std::move(value_); }

  private:
    nlohmann::json value_;
    nlohmann::json::object_t& object_;
};

}  // namespace calvix::engine
